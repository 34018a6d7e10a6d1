#pragma once
// One kind of repeated sending of the main window (periodic sending of the TX edit, a pass over
// the multi-data list), run by a thread of its own so that its pauses never hold up the window.
// The window says what one round does and when to start and stop; the worker owns the thread,
// the running flag and the pause between rounds.
//
// Threads. Start, Stop and IsStarted belong to the window's thread; IsRunning and Wake may be
// called from any thread. Every call of the job (a round, keepsStart, ended) runs on the window's
// thread through the window's SendCall while the worker waits, so a round may read and change
// any control; the pause tests a round hands back run on the worker thread and may read only
// what is safe to read there (atomics). Once the window is being destroyed its SendCall answers
// 0 without running the call: the worker then ends without telling the window.
//
// At most one thread runs for a worker. A Start that comes while the last run is ending (after
// a Stop, before its end has reached the window) is kept, and the ending run goes on as the new
// one instead of ending, so no second thread ever runs beside it. Stop is the one way to end a
// run from outside: it clears the running flag, forgets a kept start and wakes the pause, so a
// pause of any length ends at once; a round already under way is never cut.

#include <atomic>
#include <functional>

#include "SendPause.h"
#include "platform/WorkerThread.h"

namespace platform {
class Dialog;
}

class SendingWorker {
public:
    // What a round asks for after itself.
    class Next {
    public:
        // The run ends.
        static Next End();
        // The next round follows at once.
        static Next Now();
        // A pause of lengthMs (read again whenever the pause is woken, measured from its
        // start), then the next round. test is asked as SendPause asks it, on the worker thread,
        // while the worker still runs; Stop ends the run.
        static Next Pause(const std::atomic<int>& lengthMs, std::function<SendPause::Test()> test);

    private:
        friend class SendingWorker;
        bool m_bEnd = false;
        const std::atomic<int>* m_pauseMs = nullptr;
        std::function<SendPause::Test()> m_test;
    };

    // The window's part, each called on the window's thread.
    struct Job {
        // One round; first: the first round of a run (after a Start, also a kept one).
        std::function<Next(bool first)> round;
        // Whether a start kept while the last run was ending still holds when it has ended.
        std::function<bool()> keepsStart;
        // A run has ended and no kept start follows: the window shows that sending is over.
        std::function<void()> ended;
    };

    SendingWorker(platform::Dialog& window, Job job);
    ~SendingWorker() { Join(); }
    SendingWorker(const SendingWorker&) = delete;
    SendingWorker& operator=(const SendingWorker&) = delete;

    // Starts a run: on a new thread, or kept for the run that is ending. Nothing while started.
    void Start();
    // Ends the run after its current round (or at once, in its pause) and forgets a kept start.
    void Stop();
    // Started and neither stopped nor ended since: running, or a start kept for the ending run.
    bool IsStarted() const { return m_bRunning || m_bKeptStart; }
    // The run goes on (false from a Stop until a kept start is taken up).
    bool IsRunning() const { return m_bRunning; }
    // The pause asks its test again and re-reads its length; call it after the write.
    void Wake() { m_pause.Wake(); }
    // Waits for the thread; the owner calls it once its window is destroyed.
    void Join() { m_thread.Join(); }

private:
    void Run();        // worker thread
    void RunRounds();  // worker thread: one run, up to the round or pause that ends it
    bool EndRun();     // window thread; true: a kept start goes on as the new run

    platform::Dialog& m_window;
    const Job m_job;
    SendPause m_pause;
    platform::WorkerThread m_thread;
    std::atomic<bool> m_bRunning{false};
    // Window thread only: a thread has been started and has not made its last call yet, and a
    // start came while it was ending.
    bool m_bAlive = false;
    bool m_bKeptStart = false;
};
