#pragma once

#include <QtGlobal>

// State of the device connection that belongs to the program run, not to one window.
struct DeviceRunState {
    bool scanStarted = false; // the first scan of the run has begun; never cleared
    int connectCalls = 0; // calls of autoConnect that got past its early tests
    quint32 lastMismatchQuestion = 0; // seconds since 1970 of the last model-mismatch question
    bool refreshingPorts = false; // a port-list refresh is running
    bool lockedDialogOpen = false; // the locked-state dialog is running
    bool scanning = false; // a scan runs, its warning or question included
};

DeviceRunState& deviceRunState();

// The busy poll's tick and its budget per busy period. A test may shorten both, so that the
// budget is tested without waiting for it in full.
struct BusyPollTiming {
    int tickMs = 1000;
    int budgetMs = 20000;
};

BusyPollTiming& busyPollTiming();
