#pragma once

// A failed file read or a field that holds no number ends not only the
// handler that met it but every handler that called it: opening a file runs
// the tone number's change handler, which runs the display, and one failure
// there must stop the whole chain after one message. Each handler opens a
// scope; the outermost one starts the chain afresh.
class HandlerChain {
public:
    class Scope {
    public:
        explicit Scope(HandlerChain& chain) : chain_(chain)
        {
            if (chain_.depth_++ == 0) chain_.failed_ = false;
        }
        ~Scope() { --chain_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HandlerChain& chain_;
    };

    void Fail() { failed_ = true; }
    bool Failed() const { return failed_; }

private:
    int depth_ = 0;
    bool failed_ = false;
};
