/*
 * Mixes every playing voice into one interleaved stereo 16-bit buffer per render call. start adds
 * voices, restarting a voice with the same key and evicting the oldest beyond MAX_VOICES. render
 * advances each voice's fractional position by its source rate over the output rate and sums into
 * the 32-bit sum_. It then clamps the sums into out and drops the voices that have finished.
 */
#include "platform/alsa/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace kvel {

// A zero rate falls back to 44100, so the step in render never divides by zero.
SoundMixer::SoundMixer(unsigned output_rate) : output_rate_(output_rate ? output_rate : 44100) {}

void SoundMixer::set_output_rate(unsigned rate) {
    if (rate) output_rate_ = rate;
}

void SoundMixer::start(const std::string& key, std::shared_ptr<const WaveSound> sound) {
    if (!sound || sound->sample_rate <= 0) return;
    std::erase_if(voices_, [&](const Voice& v) { return v.key == key; });
    if (voices_.size() >= MAX_VOICES) voices_.erase(voices_.begin());
    voices_.push_back(Voice{key, std::move(sound), 0.0});
}

void SoundMixer::stop_all() { voices_.clear(); }

void SoundMixer::render(std::int16_t* out, std::size_t frames) {
    sum_.assign(frames * 2, 0);
    for (Voice& v : voices_) {
        const WaveSound& s = *v.sound;
        const std::size_t n = s.frames();
        const std::size_t ch = static_cast<std::size_t>(s.channels);
        // A 22050 Hz sound at 44100 output gives a step of 0.5: each source frame feeds two output
        // frames, the second one halfway between it and the next.
        const double step = static_cast<double>(s.sample_rate) / output_rate_;
        for (std::size_t f = 0; f < frames; ++f) {
            const auto index = static_cast<std::size_t>(v.position);
            if (index >= n) break;
            // The last frame interpolates with itself, so reading never passes the end of samples.
            const std::size_t next = index + 1 < n ? index + 1 : index;
            const double frac = v.position - static_cast<double>(index);
            for (std::size_t c = 0; c < 2; ++c) {
                const std::size_t source_channel = ch == 2 ? c : 0;
                const double a = s.samples[index * ch + source_channel];
                const double b = s.samples[next * ch + source_channel];
                sum_[f * 2 + c] += static_cast<std::int32_t>(std::lround(a + (b - a) * frac));
            }
            v.position += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= static_cast<double>(v.sound->frames()); });
    for (std::size_t i = 0; i < sum_.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], -32768, 32767));
    }
}

}  // namespace kvel
