/*
 * Builds PCM clips and hands out their samples. The factories share one layout step, which
 * validates the arguments and fixes the frame count before any samples are stored. A deferred clip
 * stores a generator instead; the readers of float data run it on demand through makeSamples, so
 * even a const clip can fill itself.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace vexa {

void AudioClip::check(const std::string& name, int sampleRate, int channels, std::size_t sampleCount) {
    if (sampleRate <= 0)
        throw std::invalid_argument(
            fmt::format("audio clip '{}': sample rate {} (expected > 0)", name, sampleRate));
    if (channels != 1 && channels != 2)
        throw std::invalid_argument(
            fmt::format("audio clip '{}': {} channels (expected 1 or 2)", name, channels));
    // Needs the channel check above to come first: zero channels would divide by zero here.
    if (sampleCount % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument(
            fmt::format("audio clip '{}': {} samples is not a whole number of {}-channel frames", name,
                        sampleCount, channels));
}

AudioClip AudioClip::layout(std::string name, int sampleRate, int channels, SampleFormat format,
                            std::size_t sampleCount) {
    check(name, sampleRate, channels, sampleCount);
    AudioClip c;
    c.name_ = std::move(name);
    c.sampleRate_ = sampleRate;
    c.channels_ = channels;
    c.format_ = format;
    c.frames_ = sampleCount / static_cast<std::size_t>(channels);
    return c;
}

AudioClip AudioClip::fromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples) {
    // The size is taken before the vector is moved from, so the frame count matches what is
    // stored.
    AudioClip c = layout(std::move(name), sampleRate, channels, SampleFormat::Float32, samples.size());
    c.floats_ = std::move(samples);
    return c;
}

AudioClip AudioClip::fromInt16(std::string name, int sampleRate, int channels,
                               std::vector<std::int16_t> samples) {
    AudioClip c = layout(std::move(name), sampleRate, channels, SampleFormat::Int16, samples.size());
    c.ints_ = std::move(samples);
    return c;
}

AudioClip AudioClip::deferred(std::string name, int sampleRate, int channels, std::size_t frames,
                              std::function<std::vector<float>()> make) {
    // The floor of 1 only keeps the product sensible; layout still gets the raw channel count and
    // rejects it.
    AudioClip c = layout(std::move(name), sampleRate, channels, SampleFormat::Float32,
                         frames * static_cast<std::size_t>(std::max(channels, 1)));
    c.make_ = std::move(make);
    return c;
}

void AudioClip::makeSamples() const {
    if (!make_) return;
    std::vector<float> made = make_();
    // Cleared only once the call has returned, so a generator that throws stays in place for the
    // next read.
    make_ = nullptr;
    const std::size_t expected = frames_ * static_cast<std::size_t>(channels_);
    if (made.size() != expected)
        throw std::logic_error(fmt::format("audio clip '{}': made {} samples, {} were announced", name_,
                                           made.size(), expected));
    floats_ = std::move(made);
}

std::span<const float> AudioClip::floatSamples() const {
    makeSamples();
    return floats_;
}

float AudioClip::length() const {
    // Divided as double because a float holds whole frame counts exactly only up to 2^24; 33075
    // frames at 22050 give 1.5 s.
    return static_cast<float>(static_cast<double>(frames_) / sampleRate_);
}

float AudioClip::sample(std::size_t frame, int channel) const {
    // Interleaved index: frame 3, channel 1 of a stereo clip is sample 7. The caller keeps both
    // arguments in range.
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (format_ == SampleFormat::Float32) {
        makeSamples();
        return floats_[i];
    }
    return static_cast<float>(ints_[i]) / 32768.0f;
}

std::int16_t toInt16Sample(float s) {
    if (!(s == s)) return 0; // NaN plays as silence
    const float c = std::clamp(s, -1.0f, 1.0f);
    // Scaling by 32767 lets +1 fit the type; -1 becomes -32767, and 0.5 rounds to 16384.
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

std::vector<std::int16_t> AudioClip::toInt16() const {
    if (format_ == SampleFormat::Int16) return ints_;
    makeSamples();
    std::vector<std::int16_t> out(floats_.size());
    std::transform(floats_.begin(), floats_.end(), out.begin(), toInt16Sample);
    return out;
}

} // namespace vexa
