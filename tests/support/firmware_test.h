#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "tests/support/machine.h"

using namespace std::chrono_literals;

void PrintTo(const EFI_GUID& guid, std::ostream* out);

// A fresh Machine for each test. When the test ends, all firmware state is reset and the pool must be empty, unless
// firmware code was abandoned in mid-run.
class FirmwareTest : public testing::Test {
protected:
    FirmwareTest() = default;
    ~FirmwareTest() override;

    // Replaces the machine by a new one with the same non-volatile variables.
    void PowerCycle();

    Machine machine;

private:
    void CheckForLeaks();
};
