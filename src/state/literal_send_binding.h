#pragma once

#include <QString>

// The direct-message thread that the composer's own text goes to in the you mode.
struct LiteralSendBinding {
    // "Messenger", "Instagram DM" or "WhatsApp".
    QString channelLabel;
    // The name shown for the other party.
    QString recipientLabel;
};
