// The thread plan: the affinity mask, and the busy time of the usable processors (/proc/stat)
// less the solve's own (getrusage) over the time since watching started.
#include "threads/plan.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "threads/start.h"

namespace {

using Clock = std::chrono::steady_clock;

// A processor's counts in /proc/stat come in ticks of 10 ms; a shorter watch tells nothing.
constexpr std::chrono::milliseconds shortest_watch{30};

struct Sample {
  Clock::time_point when;
  double busy = 0;   // seconds the usable processors have run anything
  double own = 0;    // seconds this process has run
  double steal = 0;  // seconds the host ran something else while a usable processor wanted to run
  bool read = false;
};

Sample first;
std::chrono::microseconds polling{0};  // as the last plan set it

// The probe of the host: threads that spin while the input is read, each timing the processor
// time it got against the time that passed. A guest's thread time leaves out what the host
// stole, so a thread whose processor the host kept busy with other guests gets less of it.
constexpr double probe_seconds = 0.01;
struct Probe {
  pthread_t threads[most_default_threads - 1];
  double share[most_default_threads - 1];  // of the time that passed, what each thread ran
  int started = 0;
};
Probe probe;

double clock_seconds(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
}

void *spin(void *share) {
  const double start = clock_seconds(CLOCK_MONOTONIC), ran = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
  double now;
  do now = clock_seconds(CLOCK_MONOTONIC);
  while (now - start < probe_seconds);
  *static_cast<double *>(share) = (clock_seconds(CLOCK_THREAD_CPUTIME_ID) - ran) / (now - start);
  return nullptr;
}

// Whether the last probe's threads, the caller counted whole, got nearly a processor each,
// found once they have ended.
bool proven = false;
void end_probe() {
  if (probe.started == 0) return;
  double given = 1;
  for (int i = 0; i < probe.started; ++i) {
    pthread_join(probe.threads[i], nullptr);
    given += probe.share[i];
  }
  // Thread starts and the page warmer take a little of the probe's time even on a quiet host:
  // 7.45 to 8.0 processors of 8 on a 15-processor guest.
  proven = probe.started == most_default_threads - 1 && given >= most_default_threads - 1;
  probe.started = 0;
}

// Operations from which a solve is long enough that a probe's few milliseconds pay.
constexpr std::int64_t probed_from = 1 << 16;

double seconds(const timeval &time) {
  return static_cast<double>(time.tv_sec) + 1e-6 * time.tv_usec;
}

// Busy means user, nice, system and interrupts. Time the host gave to other guests (steal) is
// kept apart: it comes mostly while this solve's own threads wait to run, and counting it as
// other work left a virtual machine's solve on fewer threads than its processors had free.
Sample take_sample() {
  Sample sample;
  sample.when = Clock::now();
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0)
    sample.own = seconds(usage.ru_utime) + seconds(usage.ru_stime);
#ifdef CPU_COUNT
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return sample;
  std::FILE *stat = std::fopen("/proc/stat", "re");
  if (stat == nullptr) return sample;
  const double tick = 1.0 / static_cast<double>(std::max(1L, sysconf(_SC_CLK_TCK)));
  char line[512];
  while (std::fgets(line, sizeof line, stat) != nullptr) {
    int cpu;
    unsigned long long user, nice, system, idle, iowait, irq, softirq, steal = 0;
    if (std::strncmp(line, "cpu", 3) != 0 || line[3] < '0' || line[3] > '9') continue;
    if (std::sscanf(line + 3, "%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &user, &nice,
                    &system, &idle, &iowait, &irq, &softirq, &steal) < 8)
      continue;
    if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &allowed)) continue;
    sample.busy += tick * static_cast<double>(user + nice + system + irq + softirq);
    sample.steal += tick * static_cast<double>(steal);
    sample.read = true;
  }
  std::fclose(stat);
#endif
  return sample;
}

struct Watch {
  double free;  // usable processors other work has left free, as a fraction
  // Of the time the usable processors ran or were ready to, the share the host ran other guests
  // instead; 0 where they ran too little to tell.
  double stolen_share;
};

// Processor time counted in ticks of 10 ms: below ten of them a share tells little.
constexpr double least_judged_seconds = 0.1;

// What the usable processors did since watching started.
Watch watched() {
  const int usable = usable_processors();
  if (!first.read) return {static_cast<double>(usable), 0};
  const Sample now = take_sample();
  if (!now.read || now.when - first.when < shortest_watch) return {static_cast<double>(usable), 0};
  const double wall = std::chrono::duration<double>(now.when - first.when).count();
  const double others = std::max(0.0, (now.busy - first.busy) - (now.own - first.own)) / wall;
  // Steal comes only while a processor is ready to run, so it is set against the time they ran:
  // while the input is read, one or two threads run, and against every processor's time the
  // host's share vanished even where it kept them from running a third of the time.
  const double stolen = now.steal - first.steal, ready = (now.busy - first.busy) + stolen;
  return {std::max(0.0, usable - others), ready < least_judged_seconds ? 0 : stolen / ready};
}

}  // namespace

int usable_processors() {
  // Where the process may be held to some of the processors (Linux), count those it may use.
#ifdef CPU_COUNT
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
#endif
  return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

int thread_limit = 0;

int threads_per_job(int jobs) {
  return std::clamp(usable_processors() / std::max(1, jobs), 1, most_unproven_threads);
}

void start_watching(std::int64_t operations) {
  end_probe();
  proven = false;
  first = take_sample();
  const int wanted = std::min(usable_processors(), most_default_threads);
  if (thread_limit != 0 || operations < probed_from || wanted <= most_unproven_threads) return;
  while (probe.started < wanted - 1 &&
         start_thread(probe.threads[probe.started], spin, &probe.share[probe.started]))
    ++probe.started;
}

namespace {

struct Plan {
  int threads;
  std::chrono::microseconds polling;
};

// The plan as it stands, with the host proven to give most_default_threads or not.
Plan plan(bool host_proven) {
  const int most = host_proven ? most_default_threads : most_unproven_threads;
  const Watch watch = watched();
  // A processor counts when other work leaves it free at least half the time.
  const int free = std::max(1, std::min(usable_processors(), static_cast<int>(watch.free + 0.5)));
  // Where the host keeps the processors from running a fifth of the time or more, a virtual
  // processor that polls competes with the solve's others for the host, and the one it waits
  // for may not be running at all: on such a host (about a third stolen) a solve of a million
  // operations took 2.9 to 6.4 s on nine polling threads, 2.0 s on eleven that slept at once,
  // 1.6 s on four and 1.5 s on two (another time 1.65, 1.54, 1.24 s on eight, four, two, and
  // 1.37 s on one; a third, with a quarter to half stolen, 0.59, 0.78, 0.92 s on two, four,
  // six). Such a solve runs on two threads at most, which poll as elsewhere: sleeping at once,
  // the two took 0.76 to 0.87 s where polling they took 0.59 to 0.61.
  const bool stolen = watch.stolen_share >= 0.2;
  constexpr int most_when_stolen = 2;
  const int threads = thread_limit > 0 ? thread_limit
                      : stolen         ? std::min(free, most_when_stolen)
                                       : std::min(free, most);
  // A batch takes about a millisecond: a poll of half that spares most hand-offs a sleep (at
  // 50 microseconds a solve of a million operations slept about four times as often).
  constexpr std::chrono::microseconds poll{500};
  return {threads, threads <= free ? poll : std::chrono::microseconds{0}};
}

}  // namespace

int solve_threads() {
  end_probe();
  const Plan planned = plan(proven);
  polling = planned.polling;
  return planned.threads;
}

bool second_thread_planned() { return plan(false).threads >= 2; }

std::chrono::microseconds wait_polling() { return polling; }
