// Takes the instance mutex NAME as a program would at its start:
//   instance_holder NAME [hold]
// Prints "owned", "held" or "unprotected" and exits with 0, 1 or 2; with
// "hold" it keeps the mutex until it is killed (at most a minute).
#include "platform/instance/InstanceMutex.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    jx::InstanceMutex mutex(QString::fromUtf8(argv[1]));
    const int code = mutex.acquired() ? 0 : mutex.state() == jx::InstanceMutex::State::HeldElsewhere ? 1 : 2;
    std::printf("%s\n", code == 0 ? "owned" : code == 1 ? "held" : "unprotected");
    std::fflush(stdout);
    if (argc > 2)
        for (int i = 0; i < 60; ++i) sleep(1);
    return code;
}
