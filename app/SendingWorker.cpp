/*
 * Runs a job's rounds from a worker thread, with each round and the end of a run called over to
 * the window's thread. Start raises the running flag and launches the thread; rounds and pauses
 * then follow until one of them, or Stop, ends the run. EndRun either takes up a kept start on the
 * same thread or reports the end.
 */
#include "SendingWorker.h"

#include "platform/Dialog.h"

using platform::LRESULT;

SendingWorker::Next SendingWorker::Next::End() {
    Next next;
    next.m_bEnd = true;
    return next;
}

SendingWorker::Next SendingWorker::Next::Now() {
    return Next();
}

SendingWorker::Next SendingWorker::Next::Pause(const std::atomic<int>& lengthMs,
                                               std::function<SendPause::Test()> test) {
    Next next;
    // Only the address is kept, so the atomic must outlive the pause.
    next.m_pauseMs = &lengthMs;
    next.m_test = std::move(test);
    return next;
}

SendingWorker::SendingWorker(platform::Dialog& window, Job job)
    : m_window(window), m_job(std::move(job)) {}

void SendingWorker::Start() {
    if (IsStarted()) {
        return;
    }
    if (m_bAlive) {
        m_bKeptStart = true;
        return;
    }
    // Raised here, not by the thread, so that a second request finds it raised at once.
    m_bRunning = true;
    m_bAlive = m_thread.Start([this] { Run(); });
    // No thread will reach EndRun, so it is called here to lower the flag and report the end.
    if (!m_bAlive) {
        EndRun();
    }
}

void SendingWorker::Stop() {
    m_bRunning = false;
    m_bKeptStart = false;
    m_pause.Wake();
}

void SendingWorker::Run() {
    do {
        RunRounds();
    } while (m_window.SendCall([this] { return LRESULT(EndRun() ? 1 : 0); }) == 1);
}

void SendingWorker::RunRounds() {
    bool first = true;
    for (;;) {
        Next next = Next::End();
        const auto round = [&] {
            next = m_job.round(first);
            // Nonzero, to tell a round that ran from SendCall's own 0.
            return LRESULT(1);
        };
        if (m_window.SendCall(round) == 0) {
            return;  // the window is gone
        }
        first = false;
        if (next.m_bEnd) {
            return;
        }
        if (next.m_pauseMs != nullptr) {
            const bool goOn = m_pause.Wait(*next.m_pauseMs, [&] {
                return m_bRunning ? next.m_test() : SendPause::Test::Stop;
            });
            if (!goOn) {
                return;
            }
        }
        // A Stop after the pause's last look ends the run before its next round.
        if (!m_bRunning) {
            return;
        }
    }
}

bool SendingWorker::EndRun() {
    // Decided on the window's thread, so no Start can slip in between this look and the clearing
    // of m_bAlive.
    if (m_bKeptStart && m_job.keepsStart()) {
        m_bKeptStart = false;
        m_bRunning = true;
        return true;
    }
    m_bKeptStart = false;
    m_bAlive = false;
    m_bRunning = false;
    m_job.ended();
    return false;
}
