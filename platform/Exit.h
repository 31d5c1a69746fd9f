#pragma once

// Every road that ends the process goes through Exit::now, so that tests can install a recorder and see
// the exit code instead of losing the test process. Callers return right after the call: with the real
// handler nothing after it runs, with a recorder the caller must not go on as if the program lived.
class Exit
{
public:
    virtual ~Exit() = default;
    virtual void end(int code) = 0;

    static void now(int code);
    static Exit* install(Exit* handler); // returns the previous handler; nullptr restores the real one
};
