#pragma once
// Holds signals for its lifetime: blocked, and delivered once it ends, so that a step which a
// signal's handler or its ending of the program must not cut in two is done whole.
#include <signal.h>

#include <span>

namespace murvo {

class SignalsHeld {
 public:
  explicit SignalsHeld(std::span<const int> numbers) {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : numbers) sigaddset(&set, number);
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_{};
};

}  // namespace murvo
