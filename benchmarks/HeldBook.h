#pragma once

#include "dbtools/backup/DbMaintenance.h"

namespace Corbalt::Bench {

// The program's hold on a bench's book, which no case lets go of.
class HeldBook final : public Backup::ProductDatabaseLink
{
public:
    explicit HeldBook(Platform::Connection connection)
        : m_connection(std::move(connection))
    {
    }
    Platform::Connection Connection() const override { return m_connection; }
    void Close() override {}
    void Reopen() override {}

private:
    Platform::Connection m_connection;
};

} // namespace Corbalt::Bench
