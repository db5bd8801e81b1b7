#pragma once

#include <QString>

#include <map>
#include <string>

struct _object; // the interpreter's PyObject, kept out of this header (Python.h clashes with Qt)

// The embedded Python interpreter for one script run. A runner builds one engine on its own
// thread, starts the interpreter, extends sys.path, imports the script (which runs it), reads
// the error text and shuts the interpreter down again, all on that thread.
class PythonEngine {
public:
    PythonEngine();
    ~PythonEngine();
    PythonEngine(const PythonEngine&) = delete;
    PythonEngine& operator=(const PythonEngine&) = delete;

    // Starts the interpreter with its standard library under home (UTF-8; empty: built-in).
    // False, with "Py_Initialize failed", when it does not start; the program goes on.
    bool init(const QByteArray& home);
    // Appends dir, unchanged, as the last entry of sys.path.
    void addPath(const QString& dir);
    // Imports the module (which runs it), or runs it again when reload is set and it was
    // loaded before. False when it raised; the exception stays pending for lastError().
    bool loadModule(const QString& name, bool reload);
    // The pending exception's message (or its traceback when the message is empty), else the
    // engine's own last message. Fetching clears the exception.
    QString lastError();
    void finalize();

    bool callFunction(const QString& module, const QString& function);
    bool runString(const QString& source);

    // Asks the running script, on whatever thread it runs, to end with KeyboardInterrupt at its
    // next byte code or inside time.sleep, with text as its message when one is given; every
    // call reaches it, also after it caught an earlier one, and one asked while the interpreter
    // starts ends the script at its first byte code. Safe from any thread and when nothing runs:
    // answers 0 when scheduled, -1 when no interpreter is running.
    static int interrupt(const char* text = nullptr);

    static constexpr int ErrorBufferSize = 2048;

private:
    void setError(const QByteArray& text);

    std::map<std::string, _object*> m_modules;
    char m_error[ErrorBufferSize];
};
