/*
 * Implements the scripted test doubles: a keyboard fed from a queue, a speaker that records calls,
 * and a random source that replays queued draws. Each keeps counters or a log so tests can check
 * how many calls came and in what order.
 */
#include "support/scripted_services.h"

#include <cstdio>

namespace cap::test {

Key ScriptedKeyboard::readKey() {
    // Throwing rather than inventing a key is what stops the game loop once the script is spent.
    // keysRead_ counts only keys actually handed out.
    if (keys_.empty()) throw SessionEnded("scripted keys ran out");
    const Key key = keys_.front();
    keys_.pop_front();
    ++keysRead_;
    return key;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view keys) {
    // The cast through unsigned char keeps bytes above 127 as codes 128 to 255 rather than
    // negative values.
    for (const char ch : keys)
        keys_.push_back(Key::character(static_cast<unsigned char>(ch)));
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press(Key key) {
    keys_.push_back(key);
    return *this;
}

void ScriptedSpeaker::tone(double frequency, double ticks) {
    tones_.push_back({frequency, ticks});
    char line[64];
    // %g keeps log lines short: tone(163, 3.0) logs "tone 163 3".
    std::snprintf(line, sizeof line, "tone %g %g", frequency, ticks);
    log_.emplace_back(line);
}

void ScriptedSpeaker::playMusic(std::string_view music) {
    music_.emplace_back(music);
    log_.push_back("music " + std::string(music));
}

void ScriptedSpeaker::beep() {
    ++beeps_;
    log_.emplace_back("beep");
}

void ScriptedSpeaker::reset() {
    *this = ScriptedSpeaker{};
}

ScriptedRandom::ScriptedRandom(std::vector<double> draws, double afterwards)
    : draws_(draws.begin(), draws.end()), afterwards_(afterwards) {}

double ScriptedRandom::uniform() {
    ++taken_;
    log_.push_back('u');
    // Counting and logging come before the empty check, so drawsTaken also includes draws answered
    // with afterwards_.
    if (draws_.empty()) return afterwards_;
    const double u = draws_.front();
    draws_.pop_front();
    return u;
}

void ScriptedRandom::reseedFromClock() {
    ++reseeds_;
    log_.push_back('R');
}

ScriptedRandom& ScriptedRandom::then(std::vector<double> draws) {
    draws_.insert(draws_.end(), draws.begin(), draws.end());
    return *this;
}

ScriptedRandom& ScriptedRandom::whole(int n, int k) {
    // The middle of the slot [n/k, (n+1)/k), far from both edges. whole(2, 5) queues 0.5, which
    // lies midway between 0.4 and 0.6.
    draws_.push_back((n + 0.5) / k);
    return *this;
}

}  // namespace cap::test
