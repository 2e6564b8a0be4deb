/*
 * Plays wave commands and beeps on an ALSA device from a worker thread, so callers never wait on
 * audio. command parses a text into a Load, Play or Close request, and beep spaces its tones by
 * BEEP_SPACING; both push onto a bounded queue under the shared mutex and wake the worker. Each
 * turn, run takes the whole queue, loads files into the cache, starts voices on the mixer and
 * writes one chunk while anything sounds, then sleeps and signals idle. The device opens on the
 * first render and, after a failure, not again until REOPEN_DELAY has passed. The counters are
 * atomics that any thread may read.
 */
#include "platform/alsa/sound_player.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <numbers>
#include <thread>

#include "platform/alsa/sound_mixer.h"
#include "shared/names.h"

namespace kvel {

namespace {

// ALSA reports its own failures on stderr by default; the sound layer keeps
// quiet about every failure.
void silent_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// The handler is global to the ALSA library, so it is installed once per process however often a
// device opens.
void silence_alsa_errors() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(silent_alsa_error); });
}

std::shared_ptr<const WaveSound> make_beep_tone() {
    auto tone = std::make_shared<WaveSound>();
    tone->channels = 1;
    tone->sample_rate = 22050;
    // frames is the tone length at 22050 Hz, and fade is 5 ms, which truncates to 110 frames.
    const int frames = tone->sample_rate * SoundPlayer::BEEP_TONE_MS / 1000;
    const int fade = tone->sample_rate * 5 / 1000;  // soft edges, no clicks
    tone->samples.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The envelope rises over the first fade frames and falls over the last ones; at i = 55 it
        // is 0.5. The 10000 peak stays well inside the 16-bit range.
        const double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
        const double phase = 2.0 * std::numbers::pi * SoundPlayer::BEEP_HZ * i / tone->sample_rate;
        tone->samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(10000.0 * envelope * std::sin(phase)));
    }
    return tone;
}

// Command words are separated by runs of blanks. Code page 932 trail bytes
// are 0x40 or above, so a double-byte character is never split.
std::vector<std::string_view> split_blanks(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    // Each turn skips blanks to the start of a word and cuts at the next blank. An empty or
    // all-blank text gives no words.
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", pos);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        pos = end;
    }
    return words;
}

constexpr unsigned NOMINAL_RATE = 44100;
// The total latency asked of snd_pcm_set_params; the device may settle on other buffer and period
// sizes.
constexpr unsigned LATENCY_US = 80000;
constexpr std::chrono::seconds REOPEN_DELAY{1};
constexpr int MAX_STALLED_WAITS = 40;  // of 50 ms: a device stuck for 2 s is given up

}  // namespace

// The fields below 'The worker's own' are read and written only from run and the methods it calls,
// so they need no lock.
struct SoundPlayer::Impl {
    enum class Kind { Load, Play, Close, Beep };
    struct Request {
        Kind kind;
        std::string file;
    };

    Impl(std::filesystem::path dir, std::string device, const ClockSource& time)
        : working_dir(std::move(dir)), alsa_device(std::move(device)), clock(time), tone(make_beep_tone()) {}

    const std::filesystem::path working_dir;
    const std::string alsa_device;
    const ClockSource& clock;
    const std::shared_ptr<const WaveSound> tone;

    // Shared between the caller and the worker, under `mutex`.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Request> queue;
    // Starting true keeps wait_until_idle from reporting idle before the worker reaches its first
    // wait.
    bool busy = true;  // until the worker first waits
    bool closed = false;
    bool beeped = false;
    std::chrono::steady_clock::time_point last_beep;
    std::map<std::string, std::shared_ptr<const WaveSound>, std::less<>> cache;
    // This flag is atomic because write_frames reads it without the mutex, which lets the
    // destructor cut a stalled write short.
    std::atomic<bool> stopping{false};

    struct AtomicCounters {
        std::atomic<std::uint64_t> beep_requests{0}, beeps_accepted{0}, tones_started{0}, files_loaded{0},
            load_failures{0}, waves_started{0}, commands_ignored{0}, requests_dropped{0}, device_opens{0},
            device_failures{0}, frames_written{0};
    } count;

    // The worker's own.
    snd_pcm_t* pcm = nullptr;
    std::chrono::steady_clock::time_point reopen_at;
    snd_pcm_uframes_t chunk_frames = 0;
    snd_pcm_uframes_t tail_frames = 0;
    snd_pcm_uframes_t silence_left = 0;
    SoundMixer mixer{NOMINAL_RATE};
    std::vector<std::int16_t> buffer;

    std::thread worker;

    void push(Request request) {
        {
            std::lock_guard lock(mutex);
            // A full queue drops the new request, not an old one, and only counts it.
            if (queue.size() >= MAX_PENDING) {
                ++count.requests_dropped;
                return;
            }
            queue.push_back(std::move(request));
        }
        wake.notify_one();
    }

    // silence_left keeps the worker rendering after the last voice ends, so the tail is drained
    // without any new request.
    bool sounding() const { return mixer.active() > 0 || silence_left > 0; }

    void run() {
        for (;;) {
            std::deque<Request> batch;
            {
                std::unique_lock lock(mutex);
                // While sound plays, the worker does not wait: it takes whatever has been queued
                // and renders the next chunk, so requests are picked up within one chunk.
                if (!sounding()) {
                    busy = false;
                    idle.notify_all();
                    wake.wait(lock, [&] { return stopping.load() || !queue.empty(); });
                }
                // Checked on every turn, so a stop ends the loop even mid-sound, without handling
                // the requests already taken.
                if (stopping) break;
                // Swapping out the whole queue under the lock lets handle read files without
                // holding the mutex.
                batch.swap(queue);
                busy = true;
            }
            for (Request& r : batch) handle(r);
            if (sounding()) render_chunk();
        }
        // On stop, the queue is dropped and busy cleared, so a pending wait_until_idle returns
        // true.
        mixer.stop_all();
        close_device();
        {
            std::lock_guard lock(mutex);
            queue.clear();
            busy = false;
        }
        idle.notify_all();
    }

    // The file is read without the lock; only the cache insert takes it. A failed load is counted
    // and not cached, so a later Play tries the file again, and a repeated Load replaces the
    // cached entry.
    std::shared_ptr<const WaveSound> load(const std::string& file) {
        std::optional<WaveSound> sound = read_wave_file(working_dir / file);
        if (!sound) {
            ++count.load_failures;
            return nullptr;
        }
        ++count.files_loaded;
        auto shared = std::make_shared<const WaveSound>(std::move(*sound));
        std::lock_guard lock(mutex);
        cache[file] = shared;
        return shared;
    }

    void handle(const Request& r) {
        switch (r.kind) {
        case Kind::Load:
            load(r.file);
            break;
        case Kind::Play: {
            std::shared_ptr<const WaveSound> sound;
            {
                std::lock_guard lock(mutex);
                if (auto it = cache.find(r.file); it != cache.end()) sound = it->second;
            }
            // A Play with no cached sound reads the file here, on the worker.
            if (!sound) sound = load(r.file);
            if (sound) {
                // The file name is the voice key, so playing a file that is already playing
                // restarts it.
                mixer.start(r.file, std::move(sound));
                ++count.waves_started;
            }
            break;
        }
        case Kind::Beep:
            // The empty key never names a file, so a tone only restarts a tone.
            mixer.start(std::string(), tone);
            ++count.tones_started;
            break;
        // The cache is emptied as well, so is_loaded reports false afterwards; command refuses
        // every later request once closed is set.
        case Kind::Close: {
            mixer.stop_all();
            silence_left = 0;
            close_device();
            std::lock_guard lock(mutex);
            cache.clear();
            break;
        }
        }
    }

    bool open_device() {
        // Before reopen_at this refuses without trying, so render_chunk drops the voices instead
        // of retrying on each chunk.
        if (pcm) return true;
        const auto now = clock.steady_now();
        if (now < reopen_at) return false;
        silence_alsa_errors();
        // Non-blocking, so a device held by another program fails at once
        // instead of holding the worker.
        snd_pcm_t* handle = nullptr;
        int err = snd_pcm_open(&handle, alsa_device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        if (err >= 0) {
            // Stereo interleaved 16-bit at 44100 Hz, with ALSA's resampling allowed (the 1).
            err = snd_pcm_set_params(handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 2, NOMINAL_RATE,
                                     1, LATENCY_US);
        }
        snd_pcm_uframes_t buffer_size = 0;
        snd_pcm_uframes_t period_size = 0;
        unsigned rate = NOMINAL_RATE;
        if (err >= 0) err = snd_pcm_get_params(handle, &buffer_size, &period_size);
        if (err >= 0) {
            snd_pcm_hw_params_t* hw = nullptr;
            if (snd_pcm_hw_params_malloc(&hw) >= 0) {
                int dir = 0;
                // The rate actually set is read back; the nominal rate is assumed if that fails.
                if (snd_pcm_hw_params_current(handle, hw) < 0 || snd_pcm_hw_params_get_rate(hw, &rate, &dir) < 0) {
                    rate = NOMINAL_RATE;
                }
                snd_pcm_hw_params_free(hw);
            }
        }
        // Any failure along the way closes the half-opened handle and blocks reopening for
        // REOPEN_DELAY.
        if (err < 0) {
            if (handle) snd_pcm_close(handle);
            ++count.device_failures;
            reopen_at = now + REOPEN_DELAY;
            return false;
        }
        pcm = handle;
        ++count.device_opens;
        mixer.set_output_rate(rate);
        // Chunks of at most 20 ms keep new requests from waiting long.
        const snd_pcm_uframes_t max_chunk = std::max<snd_pcm_uframes_t>(rate / 50, 1);
        chunk_frames = period_size ? std::min(period_size, max_chunk) : max_chunk;
        tail_frames = buffer_size + chunk_frames;
        return true;
    }

    void close_device() {
        if (pcm) snd_pcm_close(pcm);
        pcm = nullptr;
        silence_left = 0;
    }

    // The voices go with the device, so a sound that was cut off does not resume after a reopen.
    void give_up_device() {
        ++count.device_failures;
        mixer.stop_all();
        close_device();
        reopen_at = clock.steady_now() + REOPEN_DELAY;
    }

    // Returns false when the device makes no progress for more than MAX_STALLED_WAITS waits in a
    // row, or when an error cannot be recovered; any progress resets the count. n stereo frames
    // advance data by 2n samples.
    bool write_frames(const std::int16_t* data, snd_pcm_uframes_t frames) {
        int stalled = 0;
        while (frames > 0) {
            // A stop ends the write at once; returning true keeps render_chunk from counting it as
            // a device failure.
            if (stopping) return true;
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, frames);
            if (n > 0) {
                data += n * 2;
                frames -= static_cast<snd_pcm_uframes_t>(n);
                count.frames_written += static_cast<std::uint64_t>(n);
                stalled = 0;
            } else if (n == 0 || n == -EAGAIN) {
                if (++stalled > MAX_STALLED_WAITS) return false;
                snd_pcm_wait(pcm, 50);
            } else if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
                return false;
            }
        }
        return true;
    }

    // Mixes and writes one chunk. After the last sound ends, a buffer's worth
    // of silence pushes its tail out of the device before the stream stops.
    void render_chunk() {
        // With no device, the voices are dropped so that sounding() turns false and the worker
        // sleeps instead of spinning.
        if (!open_device()) {
            mixer.stop_all();
            silence_left = 0;
            return;
        }
        const bool had_sound = mixer.active() > 0;
        buffer.resize(chunk_frames * 2);
        mixer.render(buffer.data(), chunk_frames);
        if (!write_frames(buffer.data(), chunk_frames)) {
            give_up_device();
            return;
        }
        // The chunk in which the last voice ended starts the silence countdown; the silent chunks
        // after it count it down.
        if (had_sound) {
            if (mixer.active() == 0) silence_left = tail_frames;
            return;
        }
        silence_left = silence_left > chunk_frames ? silence_left - chunk_frames : 0;
        if (silence_left == 0) {
            // Dropping and then preparing stops the stream and readies it for the next sound
            // without closing the device.
            snd_pcm_drop(pcm);
            snd_pcm_prepare(pcm);
        }
    }
};

SoundPlayer::SoundPlayer(std::filesystem::path working_dir, std::string alsa_device, const ClockSource& clock)
    : impl_(std::make_unique<Impl>(std::move(working_dir), std::move(alsa_device), clock)) {
    // The worker holds a raw Impl pointer; the destructor joins the worker before impl_ is
    // destroyed.
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

SoundPlayer::~SoundPlayer() {
    {
        std::lock_guard lock(impl_->mutex);
        // Setting stopping under the mutex keeps the worker from missing the notify between its
        // predicate check and its wait.
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
}

// Only the first word (the verb, matched by same_name) and the second (the file) are used; any
// further words are ignored.
void SoundPlayer::command(std::string_view mci_text) {
    const std::vector<std::string_view> words = split_blanks(mci_text);
    Impl::Kind kind;
    if (words.empty()) {
        ++impl_->count.commands_ignored;
        return;
    }
    if (same_name(words[0], "load")) {
        kind = Impl::Kind::Load;
    } else if (same_name(words[0], "play")) {
        kind = Impl::Kind::Play;
    } else if (same_name(words[0], "close")) {
        kind = Impl::Kind::Close;
    } else {
        ++impl_->count.commands_ignored;
        return;
    }
    {
        std::lock_guard lock(impl_->mutex);
        // The program closes the sound device only on its way out; a wave
        // command after that would sound past the end of the program.
        if (impl_->closed || (kind != Impl::Kind::Close && words.size() < 2)) {
            ++impl_->count.commands_ignored;
            return;
        }
        if (kind == Impl::Kind::Close) impl_->closed = true;
    }
    impl_->push(Impl::Request{kind, kind == Impl::Kind::Close ? std::string() : std::string(words[1])});
}

void SoundPlayer::beep() {
    ++impl_->count.beep_requests;
    const auto now = impl_->clock.steady_now();
    {
        std::lock_guard lock(impl_->mutex);
        // A beep within BEEP_SPACING of the last accepted one is dropped and counted only as a
        // request.
        if (impl_->beeped && now - impl_->last_beep < BEEP_SPACING) return;
        impl_->beeped = true;
        impl_->last_beep = now;
    }
    ++impl_->count.beeps_accepted;
    impl_->push(Impl::Request{Impl::Kind::Beep, {}});
}

std::chrono::milliseconds SoundPlayer::until_beep_taken() const {
    const auto now = impl_->clock.steady_now();
    std::lock_guard lock(impl_->mutex);
    if (!impl_->beeped) return std::chrono::milliseconds{0};
    const auto left = impl_->last_beep + BEEP_SPACING - now;
    // The time left is rounded up, so a caller that sleeps this long finds the spacing passed. The
    // result is zero once the spacing has passed, or when no beep has been accepted yet.
    return left > left.zero() ? std::chrono::ceil<std::chrono::milliseconds>(left) : std::chrono::milliseconds{0};
}

SoundPlayerCounters SoundPlayer::counters() const {
    const Impl::AtomicCounters& c = impl_->count;
    SoundPlayerCounters out;
    out.beep_requests = c.beep_requests;
    out.beeps_accepted = c.beeps_accepted;
    out.tones_started = c.tones_started;
    out.files_loaded = c.files_loaded;
    out.load_failures = c.load_failures;
    out.waves_started = c.waves_started;
    out.commands_ignored = c.commands_ignored;
    out.requests_dropped = c.requests_dropped;
    out.device_opens = c.device_opens;
    out.device_failures = c.device_failures;
    out.frames_written = c.frames_written;
    return out;
}

bool SoundPlayer::is_loaded(std::string_view file) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->cache.find(file) != impl_->cache.end();
}

bool SoundPlayer::wait_until_idle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(impl_->mutex);
    // Returns true once the queue is empty and the worker is waiting or stopped, or false if the
    // timeout comes first. busy stays true while sound plays, including the silence tail, so this
    // also waits for the sound to finish.
    return impl_->idle.wait_for(lock, timeout, [&] { return impl_->queue.empty() && !impl_->busy; });
}

}  // namespace kvel
