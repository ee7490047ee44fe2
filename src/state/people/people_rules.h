#pragma once

#include "models/contact.h"
#include "models/contact_list.h"
#include "models/json_object.h"
#include "models/contact_list_member.h"
#include "models/special_day.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct PipelineProspect;

// The plain rules of the contact and contact-list screens: what the forms send, what the detail
// page reads off a contact, and how the member table counts its rows. No Qt widgets.
namespace PeopleRules {

// The tags of a comma-separated text: each piece trimmed, empty pieces dropped, order and
// duplicates kept ("a, ,b,," gives a and b).
[[nodiscard]] QStringList splitTags(const QString& text);
// Empty when `text` is empty; else "Invalid email format" unless the trimmed text is one "@"
// between two parts without "@", the second holding a point between text.
[[nodiscard]] QString emailError(const QString& text);
// "Name is required" / "Description is required" for a blank text, else empty.
[[nodiscard]] QString requiredError(const QString& text, const QString& message);

// The calendar days from `today` to the next time the day's month and day come round (0 when
// that is today). A 29 February counts to 1 March in a year without it.
[[nodiscard]] int daysUntilNextOccurrence(const QDate& day, const QDate& today);
struct Countdown {
    QString text;
    // Up to 7 days away (the orange tone; green beyond).
    bool soon = false;
};
// "Today!", "Tomorrow", "In <n> days" for 0 to 30 days; none further off.
[[nodiscard]] std::optional<Countdown> countdownBadge(int days);
// The calendar date a special day names (its own year, month and day).
[[nodiscard]] QDate specialDayDate(const SpecialDay& day);

// The networks whose colour a social profile takes.
enum class SocialTone { twitter, linkedin, facebook, instagram, github, youtube };
// The tone of a social profile by its label (case ignored), first match of twitter, the letter
// x, linkedin, facebook, instagram, github, youtube; none: the secondary text tone.
[[nodiscard]] std::optional<SocialTone> socialTone(const QString& label);
// The network whose glyph a social profile shows; empty when none is recognised.
[[nodiscard]] QString socialGlyphKey(const QString& label);
// The first letters of the first and the last word, upper-cased; empty for a blank name.
[[nodiscard]] QString initials(const QString& name);
// The first character of `name` upper-cased, "?" for an empty name.
[[nodiscard]] QString avatarLetter(const QString& name);

// The contact a member stands for: the embedded contact's id, else its contactId.
[[nodiscard]] QString memberKey(const ContactListMember& member);
// The member's name: the embedded contact's, else its contactId.
[[nodiscard]] QString memberName(const ContactListMember& member);
// The members of one page with every contact after its first occurrence dropped.
[[nodiscard]] QList<ContactListMember> distinctMembers(const QList<ContactListMember>& members);
// The page to reload after removing `removed` members from a page that held `shown`.
[[nodiscard]] int pageAfterRemoval(int currentPage, int shown, int removed);

// What the detail pages tell the assistant of the entity shown: id, name, type, then the
// e-mail, phone and organization when not blank and the tags when any (a contact); id, name,
// type, memberCount, then the description when not blank and the tags when any (a list).
[[nodiscard]] JsonObject contactEntity(const Contact& contact);
[[nodiscard]] JsonObject listEntity(const ContactList& list);
// The text of `key` in a metadata entry: a text as it is, another value in its text form,
// `fallback` when absent or null.
[[nodiscard]] QString entryText(const JsonObject& entry, const char* key,
                                const QString& fallback = {});
// An address on one line: street, city, state, postal code and country joined with ", ",
// empty parts left out.
[[nodiscard]] QString addressLine(const JsonObject& address);

// The meta line of a prospect card ("Acme · Follow up Today · Last touch 3d ago"); empty when
// it has no part.
[[nodiscard]] QString prospectMetaLine(const PipelineProspect& prospect);

} // namespace PeopleRules
