#include "DetachedLaunch.h"

#if JUCE_LINUX || JUCE_BSD

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    // Built before forking: between fork and exec nothing may allocate.
    struct ArgumentVector
    {
        explicit ArgumentVector (const juce::StringArray& arguments)
        {
            for (const auto& argument : arguments)
                storage.push_back (argument.toStdString());

            for (auto& text : storage)
                pointers.push_back (text.data());

            pointers.push_back (nullptr);
        }

        std::vector<std::string> storage;
        std::vector<char*> pointers;
    };

    // The grandchild: only calls that are safe after fork. An exec failure is reported
    // through the pipe, whose write end a successful exec closes.
    [[noreturn]] void runProgram (char* const* argv, int devNull, int statusWriteEnd)
    {
        if (devNull >= 0)
        {
            dup2 (devNull, STDIN_FILENO);
            dup2 (devNull, STDOUT_FILENO);
            dup2 (devNull, STDERR_FILENO);
        }

        execvp (argv[0], argv);

        const int error = errno;
        [[maybe_unused]] const auto written = write (statusWriteEnd, &error, sizeof (error));
        _exit (127);
    }

    // The middle process: starts the program and ends, leaving it to the system.
    [[noreturn]] void startProgramAndLeave (char* const* argv, int devNull, int statusWriteEnd)
    {
        const auto pid = fork();

        if (pid == 0)
            runProgram (argv, devNull, statusWriteEnd);

        _exit (pid > 0 ? 0 : 1);
    }

    // True when the middle process forked. A host that ignores SIGCHLD has its children
    // reaped by the system: then there is no status to read, and the pipe tells.
    bool middleProcessSucceeded (pid_t middle)
    {
        int status = 0;

        while (waitpid (middle, &status, 0) < 0)
            if (errno != EINTR)
                return errno == ECHILD;

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    // End of file: every write end is closed without a report, so the exec succeeded.
    bool programWasExecuted (int statusReadEnd)
    {
        int error = 0;

        for (;;)
        {
            const auto got = read (statusReadEnd, &error, sizeof (error));

            if (got < 0 && errno == EINTR)
                continue;

            return got == 0;
        }
    }

    struct FileDescriptor
    {
        ~FileDescriptor() { reset(); }
        void reset() { if (fd >= 0) close (fd); fd = -1; }
        int fd = -1;
    };
}

bool launchDetached (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return false;

    const ArgumentVector argv (arguments);

    FileDescriptor devNull, statusRead, statusWrite;
    devNull.fd = open ("/dev/null", O_RDWR | O_CLOEXEC);

    int ends[2] = { -1, -1 };
    if (pipe2 (ends, O_CLOEXEC) != 0)
        return false;

    statusRead.fd = ends[0];
    statusWrite.fd = ends[1];

    const auto middle = fork();

    if (middle == 0)
        startProgramAndLeave (argv.pointers.data(), devNull.fd, statusWrite.fd);

    statusWrite.reset(); // else the read below would never see the end of the pipe

    if (middle < 0)
        return false;

    const bool forked = middleProcessSucceeded (middle);
    return programWasExecuted (statusRead.fd) && forked;
}

#else

bool launchDetached (const juce::StringArray&)
{
    return false;
}

#endif
