#pragma once

// Where the dictation service stands.
enum class TranscriptionState {
    idle,
    connecting,
    recording,
    stopping,
    transcribing,
    error,
};
