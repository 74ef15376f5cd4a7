#include <gtest/gtest.h>

#include <QCoreApplication>

// The SQL drivers are plugins, which Qt loads for an application object.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
