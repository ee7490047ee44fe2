#pragma once

#include <QObject>
#include <QVariant>

#include <optional>

// The value a page leaves its page stack with. A page that answers whoever pushed it sets the
// value just before it pops itself; the pusher that waits for the page (the router's
// pushPageForResult) reads it when the page leaves the stack. A page that leaves without setting
// one answers nothing.
namespace PagePopValue {

inline constexpr char kProperty[] = "keldPagePopValue";

inline void set(QObject* page, const QVariant& value)
{
    page->setProperty(kProperty, value);
}

[[nodiscard]] inline std::optional<QVariant> of(const QObject* page)
{
    const QVariant value = page->property(kProperty);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value;
}

} // namespace PagePopValue
