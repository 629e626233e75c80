#pragma once
// A quit signal while a message box is up closes the box. SDL shows the box from a child
// process and waits for that child in a way no signal interrupts, so the program would sit
// behind the box until someone pressed OK. While the box is up, a watcher thread ends the
// box's process as soon as a quit was asked for; the box call then returns and the program
// leaves as it does on any quit request.

#include <thread>

namespace tarvel {

class BoxQuitWatch {
  public:
    BoxQuitWatch();
    // Stops the watcher: the box has returned.
    ~BoxQuitWatch();
    BoxQuitWatch(const BoxQuitWatch&) = delete;
    BoxQuitWatch& operator=(const BoxQuitWatch&) = delete;

  private:
    void watch();

    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::thread thread_;
};

// Sends SIGKILL to every process whose parent is this one; the number of processes signalled.
int killChildProcesses();

} // namespace tarvel
