#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/audio/audiodecoder.h"

namespace vorka::audio {

// What the parts of one decode share: whether to stop, and how far they got together.
class SharedRun {
public:
    SharedRun(const DecodeControl &control, std::int64_t totalSamples) : m_control(control), m_total(totalSamples) {}

    bool cancelled() const { return m_control.cancel && m_control.cancel->load(std::memory_order_relaxed); }
    bool stopping() const { return cancelled() || m_failed.load(std::memory_order_relaxed); }
    void fail() { m_failed.store(true, std::memory_order_relaxed); }
    void advance(std::int64_t samples);
    void finish();

private:
    void report(int percent);

    const DecodeControl &m_control;
    std::int64_t m_total;
    std::atomic<bool> m_failed{false};
    std::atomic<std::int64_t> m_done{0};
    std::mutex m_reporting;
    int m_reported = 0; // percent, under m_reporting
};

} // namespace vorka::audio
