#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vexa {

enum class SampleFormat { Int16, Float32 };

// PCM held in memory, interleaved when stereo. Immutable once made; sources
// and backends refer to it by pointer, so it must outlive what plays it.
// A deferred clip knows its layout at once and makes its samples the first
// time they are read: a device that never reads them never pays for them.
class AudioClip {
public:
    AudioClip() = default;

    // Throws std::invalid_argument naming the clip when the layout is not PCM
    // we can play: rate > 0, 1 or 2 channels, whole frames.
    static AudioClip fromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples);
    static AudioClip fromInt16(std::string name, int sampleRate, int channels,
                               std::vector<std::int16_t> samples);
    // Float samples from make(), called on the first read; it must give
    // frames × channels samples (std::logic_error naming the clip otherwise).
    static AudioClip deferred(std::string name, int sampleRate, int channels, std::size_t frames,
                              std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; } // frames per second
    int channels() const { return channels_; }     // 1 mono, 2 stereo
    SampleFormat format() const { return format_; }
    std::size_t frameCount() const { return frames_; }
    float length() const; // s
    bool empty() const { return frames_ == 0; }
    bool samplesMade() const { return !make_; } // false for a deferred clip nobody has read yet

    std::span<const float> floatSamples() const; // empty unless Float32
    std::span<const std::int16_t> int16Samples() const { return ints_; } // empty unless Int16

    // One sample in -1..1 whatever the storage.
    float sample(std::size_t frame, int channel = 0) const;
    // The whole clip as 16-bit, what most devices take.
    std::vector<std::int16_t> toInt16() const;

private:
    static void check(const std::string& name, int sampleRate, int channels, std::size_t sampleCount);
    static AudioClip layout(std::string name, int sampleRate, int channels, SampleFormat format,
                            std::size_t sampleCount);
    void makeSamples() const;

    std::string name_;
    int sampleRate_ = 22050;
    int channels_ = 1;
    SampleFormat format_ = SampleFormat::Float32;
    std::size_t frames_ = 0;
    // Filled on the first read of a deferred clip, hence mutable; clips are used from one thread.
    mutable std::vector<float> floats_;
    mutable std::function<std::vector<float>()> make_;
    std::vector<std::int16_t> ints_;
};

std::int16_t toInt16Sample(float s); // clamps to -1..1

} // namespace vexa
