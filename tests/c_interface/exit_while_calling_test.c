/* A host whose main returns while four threads still call the library: each
   child process must end with status 0, in time. The parent starts the
   children in batches and counts those that crashed, failed or hung.
     exit_while_calling_test                 the parent
     exit_while_calling_test child           one host */

#define _POSIX_C_SOURCE 200809L

#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "c_check.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <time.h>
#include <unistd.h>

#include <sys/wait.h>
extern char** environ;
#endif

/* Under Wine 8.0 about one child in a hundred spins for ever in Wine's own
   ntdll after main returned, once Halvex's DLLs have done nothing at their
   detach, and at about the rate seen before they did nothing: a few such
   hangs are shown and let pass there. A crash or a failing status never is. */
#if defined(_WIN32)
enum { kToleratedHangs = 3 };
#else
enum { kToleratedHangs = 0 };
#endif

enum {
  kChildren = 60,
  kAtOnce = 6,
  kDeadlineMilliseconds = 20000,
  kThreads = 4,
  kWarmCalls = 200,
};

/* ---------------------------------------------------------------- child */

static atomic_int calls_made[kThreads];

static void count_call(void* user) { atomic_fetch_add((atomic_int*)user, 1); }

static void on_state(int32_t state, void* user) {
  (void)state;
  count_call(user);
}

static void on_activated(int32_t activated, void* user) {
  (void)activated;
  count_call(user);
}

static atomic_int releases;
static void on_release(void* user) {
  (void)user;
  atomic_fetch_add(&releases, 1);
}

/* Every status but these would be a fault, which nobody could report once
   main has returned: the loop then stops calling. */
static int acceptable(int32_t status) {
  return status == HALVEX_OK || status == HALVEX_E_SHUTDOWN;
}

static void* notify_with_subscriber(void* arg) {
  atomic_int* calls = arg;
  uint64_t token = 0;
  if (!acceptable(
          halvex_subscribe_app_state(on_state, calls, on_release, &token))) {
    return NULL;
  }
  for (int32_t state = 0;; state = (state + 1) % 6) {
    if (!acceptable(halvex_notify_app_state_changed(state))) return NULL;
    atomic_fetch_add(calls, 1);
  }
}

static void* subscribe_and_unsubscribe(void* arg) {
  atomic_int* calls = arg;
  for (;;) {
    uint64_t token = 0;
    const int32_t status =
        halvex_subscribe_app_activated(on_activated, calls, on_release, &token);
    if (!acceptable(status)) return NULL;
    if (status == HALVEX_OK && !acceptable(halvex_unsubscribe(token))) {
      return NULL;
    }
    atomic_fetch_add(calls, 1);
  }
}

static void* names_and_handlers(void* arg) {
  atomic_int* calls = arg;
  char id[64];
  char name[64];
  for (int32_t index = 0;; index = (index + 1) % 13) {
    if (halvex_note_name(index, 4, 0, name, sizeof name, NULL) != HALVEX_OK ||
        halvex_native_handler_id(index, id, sizeof id, NULL) != HALVEX_OK ||
        halvex_handler_name_from_id(id, name, sizeof name, NULL) != HALVEX_OK ||
        halvex_handler_id_from_name(name, id, sizeof id, NULL) != HALVEX_OK) {
      return NULL;
    }
    atomic_fetch_add(calls, 1);
  }
}

static void* notify_activated(void* arg) {
  atomic_int* calls = arg;
  for (int32_t activated = 0;; activated ^= 1) {
    if (!acceptable(halvex_notify_app_activated(activated))) return NULL;
    atomic_fetch_add(calls, 1);
  }
}

static int run_child(void) {
  void* (*const bodies[kThreads])(void*) = {
      notify_with_subscriber, subscribe_and_unsubscribe, names_and_handlers,
      notify_activated};
  for (int i = 0; i < kThreads; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, bodies[i], &calls_made[i]) != 0) {
      fprintf(stderr, "cannot start a thread\n");
      return 3;
    }
    pthread_detach(thread);
  }
  for (int i = 0; i < kThreads; ++i) {
    while (atomic_load(&calls_made[i]) < kWarmCalls) {
    }
  }
  return 0;
}

/* --------------------------------------------------------------- parent */

typedef struct {
#if defined(_WIN32)
  HANDLE process;
#else
  pid_t pid;
#endif
  int done;
} child;

#if defined(_WIN32)

static int start_child(child* c) {
  char path[MAX_PATH];
  if (GetModuleFileNameA(NULL, path, sizeof path) == 0) return 0;
  char command[MAX_PATH + 16];
  snprintf(command, sizeof command, "\"%s\" child", path);
  STARTUPINFOA startup;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info;
  if (!CreateProcessA(path, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                      &info)) {
    return 0;
  }
  CloseHandle(info.hThread);
  c->process = info.hProcess;
  c->done = 0;
  return 1;
}

/* 1 when the child ended with status 0, 0 when it ended otherwise, -1 while
   it runs. */
static int poll_child(child* c) {
  if (WaitForSingleObject(c->process, 0) != WAIT_OBJECT_0) return -1;
  DWORD status = 1;
  GetExitCodeProcess(c->process, &status);
  CloseHandle(c->process);
  if (status != 0) fprintf(stderr, "a child ended with status %lu\n", status);
  return status == 0;
}

static void kill_child(child* c) {
  TerminateProcess(c->process, 99);
  WaitForSingleObject(c->process, INFINITE);
  CloseHandle(c->process);
}

static void pause_briefly(void) { Sleep(5); }

static long long now_milliseconds(void) { return (long long)GetTickCount64(); }

#else

static const char* program;

static int start_child(child* c) {
  char* const arguments[] = {(char*)program, "child", NULL};
  c->done = 0;
  return posix_spawn(&c->pid, program, NULL, NULL, arguments, environ) == 0;
}

static int poll_child(child* c) {
  int status = 0;
  const pid_t ended = waitpid(c->pid, &status, WNOHANG);
  if (ended == 0) return -1;
  if (ended < 0) return 0;
  if (WIFSIGNALED(status)) {
    fprintf(stderr, "a child ended by signal %d\n", WTERMSIG(status));
    return 0;
  }
  if (WEXITSTATUS(status) != 0) {
    fprintf(stderr, "a child ended with status %d\n", WEXITSTATUS(status));
  }
  return WEXITSTATUS(status) == 0;
}

static void kill_child(child* c) {
  kill(c->pid, SIGKILL);
  waitpid(c->pid, NULL, 0);
}

static void pause_briefly(void) {
  const struct timespec pause = {0, 5 * 1000 * 1000};
  nanosleep(&pause, NULL);
}

static long long now_milliseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

#endif

/* Runs `count` children, `kAtOnce` at a time; answers how many did not end
   with status 0, and through `hung` how many of those did not end before
   the deadline. */
static int failed_children(int count, int* hung) {
  int failed = 0;
  *hung = 0;
  for (int first = 0; first < count; first += kAtOnce) {
    child batch[kAtOnce];
    int size = 0;
    for (; size < kAtOnce && first + size < count; ++size) {
      if (!start_child(&batch[size])) {
        fprintf(stderr, "cannot start a child\n");
        return count;
      }
    }
    const long long deadline = now_milliseconds() + kDeadlineMilliseconds;
    int running = size;
    while (running > 0) {
      for (int i = 0; i < size; ++i) {
        if (batch[i].done) continue;
        const int ended = poll_child(&batch[i]);
        if (ended < 0 && now_milliseconds() < deadline) continue;
        if (ended < 0) {
          fprintf(stderr, "a child did not end in time\n");
          kill_child(&batch[i]);
          ++*hung;
        }
        failed += ended != 1;
        batch[i].done = 1;
        --running;
      }
      pause_briefly();
    }
  }
  return failed;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "child") == 0) return run_child();
#if !defined(_WIN32)
  program = argv[0];
#endif
  int hung = 0;
  const int failed = failed_children(kChildren, &hung);
  printf("%d of %d children did not end cleanly, %d of them hung\n", failed,
         kChildren, hung);
  CHECK(failed - hung == 0, "children that crashed or failed");
  CHECK(hung <= kToleratedHangs, "children that hung");
  return check_result();
}
