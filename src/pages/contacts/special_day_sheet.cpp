#include "pages/contacts/special_day_sheet.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant_picker.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/clock.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString specialDayLongDate(const QDateTime& date)
{
    return QLocale(QLocale::English).toString(date.date(), u"MMMM d, yyyy"_s);
}

} // namespace

SpecialDaySheet::SpecialDaySheet(std::function<void(SpecialDay day)> onAdd, QWidget* parent)
    : QWidget(parent)
    , m_onAdd(std::move(onAdd))
    , m_date(QDateTime::fromMSecsSinceEpoch(Clock::nowMillis()))
{
    setObjectName(u"specialDaySheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(12);
    column->addWidget(new StyledTextLabel(u"Type"_s, TextStyles::labelStrong));
    QList<ElegantSelectOption> options;
    for (SpecialDayType type : {SpecialDayType::Birthday, SpecialDayType::WorkAnniversary,
                                SpecialDayType::WeddingAnniversary, SpecialDayType::Other}) {
        options.append({QVariant(int(type)), standardLabel(type)});
    }
    m_select = new ElegantSelect(options, int(m_type));
    m_select->setObjectName(u"specialDayType"_s);
    m_select->setAccessibleName(u"Type"_s);
    connect(m_select, &ElegantSelect::changed, this,
            [this](const QVariant& value) { setType(SpecialDayType(value.toInt())); });
    column->addWidget(m_select);
    m_customRow = new QWidget;
    auto* customColumn = new QVBoxLayout(m_customRow);
    customColumn->setContentsMargins(0, 0, 0, 0);
    m_customName = new ElegantTextField;
    m_customName->setObjectName(u"specialDayName"_s);
    m_customName->setAccessibleName(u"Custom Name"_s);
    m_customName->setLabelText(u"Custom Name"_s);
    m_customName->setHintText(u"Enter custom day name"_s);
    customColumn->addWidget(m_customName);
    m_customRow->setVisible(false);
    column->addWidget(m_customRow);
    column->addWidget(new StyledTextLabel(u"Date"_s, TextStyles::labelStrong));
    auto* dateField = new InkTapSurface;
    dateField->setObjectName(u"specialDayDate"_s);
    dateField->setAccessibleName(u"Date"_s);
    dateField->setRadius(CornerRadii::all(12));
    auto* dateRow = new QHBoxLayout(dateField);
    dateRow->setContentsMargins(14, 12, 14, 12);
    m_dateText = new StyledTextLabel(specialDayLongDate(m_date), TextStyles::bodyMedium);
    dateRow->addWidget(m_dateText, 1);
    dateRow->addWidget(new LineIconView(
        AppIcons::calendar, 18, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    const QPointer<SpecialDaySheet> self(this);
    dateField->setOnTap([self] {
        if (self) {
            AsyncErrors::detach(self->selectDate());
        }
    });
    column->addWidget(dateField);
    auto* add = new PrimaryButton(u"Add Special Day"_s, [self] {
        if (self) {
            self->save();
        }
    });
    add->setObjectName(u"specialDayAdd"_s);
    add->setWidth(PrimaryButton::kFill);
    column->addSpacing(8);
    column->addWidget(add);
}

void SpecialDaySheet::setType(SpecialDayType type)
{
    m_type = type;
    m_select->setValue(int(type));
    m_customRow->setVisible(type == SpecialDayType::Other);
}

void SpecialDaySheet::setDate(const QDateTime& date)
{
    m_date = date;
    m_dateText->setText(specialDayLongDate(date));
}

SpecialDay SpecialDaySheet::day() const
{
    std::optional<QString> custom;
    if (m_type == SpecialDayType::Other) {
        custom = m_customName->text().trimmed();
    }
    return SpecialDay(SpecialDay::Fields{
        .type = m_type, .customLabel = custom, .date = Timestamp::fromQDateTime(m_date)});
}

void SpecialDaySheet::save()
{
    if (m_onAdd) {
        m_onAdd(day());
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(true);
    }
}

QCoro::Task<void> SpecialDaySheet::selectDate()
{
    const QPointer<SpecialDaySheet> self(this);
    auto picking = showElegantDatePicker(this, QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                                         QDateTime(QDate(2100, 1, 1), QTime(0, 0)), m_date);
    const std::optional<QDateTime> picked = co_await std::move(picking);
    if (self && picked) {
        self->setDate(*picked);
    }
}

QCoro::Task<std::optional<SpecialDay>> SpecialDaySheet::ask(QWidget* context)
{
    auto added = std::make_shared<std::optional<SpecialDay>>();
    auto* sheet = new SpecialDaySheet([added](SpecialDay day) { *added = std::move(day); });
    auto showing =
        showElegantSheetValue(context, sheet, ElegantSheetOptions{u"Add Special Day"_s, true});
    co_await std::move(showing);
    co_return *added;
}
