#pragma once

// Where a chat's running turn stands, or how the last one ended (ChatController::Phase).
enum class ChatPhase {
    // No turn runs; the last one (if any) ended normally.
    idle,
    // A turn or an interrupt answer is being sent: its reply has not begun.
    connecting,
    // The reply is open (or a run is known to be active on the server) and has no answer text
    // yet: steps and reasoning arrive.
    reasoning,
    // The reply's answer text is arriving.
    answering,
    // The last turn ended in an interrupt waiting for the user's answer.
    awaitingApproval,
    // The user stopped the last turn, or the server reported it stopped.
    stopped,
    // The last turn or answer failed: the chat's error() or its reply tells why.
    failed,
};
