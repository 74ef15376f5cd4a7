#pragma once

#include <QString>

#include <cstdio>

namespace Corbalt {

// A text console for a program: a title line, lines written out and one typed line read back.
// On this platform the console is the process's standard input and output (a program started
// from a terminal already has one), so Init opens nothing: it takes the streams and, on a
// terminal, sets the window title and shows the title line in bright white on blue.
// Every member ends quietly on a failure; before Init and after Destroy nothing is written and
// Read returns an empty text.
class CConsole
{
public:
    CConsole() = default;
    // Streams other than the process's own, for tests and redirected programs; not owned.
    CConsole(std::FILE *input, std::FILE *output, std::FILE *error);
    ~CConsole();
    CConsole(const CConsole &) = delete;
    CConsole &operator=(const CConsole &) = delete;

    void Init(const QString &sConsoleTitle = QString());
    void Destroy();
    // Adds CR LF to the caller's text when it (ignoring blanks at both ends) does not end with one.
    void Display(QString &szOut);
    void Display(const QString &szOut);
    // One typed line without its line ending. A line of 254 characters or more overflows the
    // 256-character line buffer and reads as an empty text.
    QString Read();

private:
    bool Terminal() const;

    std::FILE *m_sourceIn = stdin;   // not owned
    std::FILE *m_sourceOut = stdout; // not owned
    std::FILE *m_sourceErr = stderr; // not owned
    std::FILE *m_in = nullptr;       // taken by Init; not owned
    std::FILE *m_out = nullptr;      // taken by Init; not owned
    std::FILE *m_err = nullptr;      // taken by Init, used by no member; not owned
};

} // namespace Corbalt
