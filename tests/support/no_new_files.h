// While one stands, the process can open no new file (every open fails with EMFILE): a
// write that fails at its very first step, also for root, who may write anywhere.
#pragma once
#include <sys/resource.h>
#include <unistd.h>

class NoNewFiles {
public:
    NoNewFiles()
    {
        getrlimit(RLIMIT_NOFILE, &saved);
        int lowest_free = dup(0);  // the number the next open would get
        close(lowest_free);
        struct rlimit r = saved;
        r.rlim_cur = (rlim_t)lowest_free;
        setrlimit(RLIMIT_NOFILE, &r);
    }
    ~NoNewFiles() { setrlimit(RLIMIT_NOFILE, &saved); }

private:
    struct rlimit saved;
};
