#include "theme/ui/shell/shell_top_bar_mounted.h"

ShellTopBarMounted& ShellTopBarMounted::instance()
{
    static auto* notifier = new ShellTopBarMounted;
    return *notifier;
}

void ShellTopBarMounted::setValue(bool mounted)
{
    if (m_value == mounted) {
        return;
    }
    m_value = mounted;
    Q_EMIT changed(mounted);
}
