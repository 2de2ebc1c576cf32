// The base of every test fixture: each test starts from the records start-up leaves
// (no files read) on the headless back end, and ends with no list pointing into its
// fixture and the host operations as it found them, so the suite passes in one process in
// any order.
#pragma once
#include <gtest/gtest.h>
#include <string>

// Puts every global record back the way start-up leaves it.
void TEST_ResetGlobals(void);

class TestBase : public ::testing::Test {
protected:
    // Derived fixtures call TestBase::SetUp() first and TestBase::TearDown() last.
    void SetUp() override;
    void TearDown() override;
    // Starts capturing standard output (the tick's queued lines included); Output() ends
    // the capture and returns what was printed.
    void Capture();
    std::string Output();
    // Console output of fn.
    template <class F> std::string console(F fn)
    {
        Capture();
        fn();
        return Output();
    }

private:
    const struct HostOps *saved_host = nullptr;
    bool capturing = false;
    bool set_up = false;
};
