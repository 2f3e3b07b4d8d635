#pragma once
// Pipes to and from a child process: the front end starts a lobby as a child, writes commands to
// its standard input and reads the lines it prints, without ever blocking its window.

#include <string>
#include <string_view>

namespace platform {

struct PipeEnds {
    int read = -1;
    int write = -1;
};

// A pipe whose ends close when a program is started (a child gets only what it is handed), with
// the end this process keeps (readEndOurs: the read end) made non-blocking. False when no pipe can
// be made.
bool OpenPipe(PipeEnds& ends, bool readEndOurs);

// Appends what fd holds now, without waiting. False once the other end has closed (what came
// before is still appended) or on an error.
bool ReadAvailable(int fd, std::string& into);
// Writes all of text; false when the reader has gone.
bool WriteAll(int fd, std::string_view text);
// Waits at most timeoutMs until fd can be read (or has closed).
bool WaitReadable(int fd, int timeoutMs);
// Closes fd (if open) and sets it to -1.
void CloseFd(int& fd);

}  // namespace platform
