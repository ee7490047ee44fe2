#pragma once

#include <algorithm>

// Counts the card widgets that show a proposal card state. A state that no card shows is sent
// as proposed, so the composers ask isMounted() before reading the user's edits.
class SingleProposalMounts {
public:
    [[nodiscard]] bool isMounted() const { return m_mounts > 0; }
    void attach() { ++m_mounts; }
    void detach() { m_mounts = std::max(0, m_mounts - 1); }

private:
    int m_mounts = 0;
};
