#include "pages/contacts/add_members_sheet.h"

#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_scroll_link.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ContactPickModel::ContactPickModel(ContactPickerController* controller, QObject* parent)
    : QAbstractListModel(parent)
    , m_controller(controller)
{
}

int ContactPickModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_contacts + (m_spinner ? 1 : 0);
}

QVariant ContactPickModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (index.row() >= m_contacts) {
        return role == spinnerRole ? QVariant(true) : QVariant();
    }
    const Contact& contact = m_controller->contacts().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return contact.name();
    case subtitleRole: {
        const QString title = contact.displayTitle();
        return title.isEmpty() ? contact.contactInfo() : title;
    }
    case tickedRole:
        return m_controller->selection().contains(contact.id());
    case Qt::CheckStateRole:
        return m_controller->selection().contains(contact.id()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

void ContactPickModel::sync()
{
    const int contacts = int(m_controller->contacts().size());
    const bool spinner = m_controller->isLoadingMore();
    if (m_spinner && !spinner) {
        beginRemoveRows({}, m_contacts, m_contacts);
        m_spinner = false;
        endRemoveRows();
    }
    if (contacts > m_contacts) {
        beginInsertRows({}, m_contacts, contacts - 1);
        m_contacts = contacts;
        endInsertRows();
    } else if (contacts < m_contacts) {
        beginResetModel();
        m_contacts = contacts;
        m_spinner = false;
        endResetModel();
    }
    if (spinner && !m_spinner) {
        beginInsertRows({}, m_contacts, m_contacts);
        m_spinner = true;
        endInsertRows();
    }
    if (m_contacts > 0) {
        Q_EMIT dataChanged(index(0), index(m_contacts - 1), {tickedRole, Qt::CheckStateRole});
    }
}

void ContactPickDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QWidget*>(option.widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF rect = QRectF(option.rect).adjusted(8, 2, -8, -2);
    if (option.state & QStyle::State_MouseOver || option.state & QStyle::State_HasFocus) {
        QColor wash = AppTheme::txtPrimary(view);
        wash.setAlphaF(option.state & QStyle::State_HasFocus ? 0.07 : 0.04);
        painter->setPen(Qt::NoPen);
        painter->setBrush(wash);
        painter->drawRoundedRect(rect, 10, 10);
    }
    if (index.data(ContactPickModel::spinnerRole).toBool()) {
        painter->setPen(QPen(AppTheme::txtTertiary(view), 2));
        const QRectF ring(rect.center() - QPointF(9, 9), QSizeF(18, 18));
        painter->drawArc(ring, 90 * 16, 270 * 16);
        painter->restore();
        return;
    }
    const bool ticked = index.data(ContactPickModel::tickedRole).toBool();
    const QRectF box(rect.left() + 8, rect.center().y() - 10, 20, 20);
    const QColor accent = AppTheme::accentAdapted(view, QColor(PeopleColours::kIndigo));
    if (ticked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawRoundedRect(box, 5, 5);
        painter->setPen(
            QPen(AppTheme::bgCard(view), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath check;
        check.moveTo(box.left() + 5, box.center().y());
        check.lineTo(box.left() + 8.5, box.bottom() - 5.5);
        check.lineTo(box.right() - 4.5, box.top() + 6);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(check);
    } else {
        painter->setPen(QPen(AppTheme::bdrMedium(view), 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    }
    const double textLeft = box.right() + 14;
    QFont name = option.font;
    name.setPixelSize(14);
    name.setWeight(QFont::DemiBold);
    painter->setFont(name);
    painter->setPen(AppTheme::txtPrimary(view));
    const QString subtitle = index.data(ContactPickModel::subtitleRole).toString();
    const QRectF nameRect(textLeft, rect.top() + (subtitle.isEmpty() ? 0 : 6),
                          rect.right() - textLeft - 8, subtitle.isEmpty() ? rect.height() : 20);
    painter->drawText(nameRect,
                      Qt::AlignLeft | (subtitle.isEmpty() ? Qt::AlignVCenter : Qt::AlignTop),
                      QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight,
                                                    int(nameRect.width())));
    if (!subtitle.isEmpty()) {
        QFont small = option.font;
        small.setPixelSize(12);
        painter->setFont(small);
        painter->setPen(AppTheme::txtSecondary(view));
        const QRectF subRect(textLeft, nameRect.bottom() + 2, nameRect.width(), 18);
        painter->drawText(
            subRect, Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(small).elidedText(subtitle, Qt::ElideRight, int(subRect.width())));
    }
    painter->restore();
}

QSize ContactPickDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {200, 56};
}

namespace {

// The list of the sheet: Space ticks the current row.
class MembersPickList final : public QListView {
public:
    MembersPickList() { ThemedScrollBar::install(this); }

    std::function<void(int)> onToggle;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) &&
            currentIndex().isValid()) {
            onToggle(currentIndex().row());
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
    }
};

} // namespace

AddMembersSheet::AddMembersSheet(std::unique_ptr<ContactPickerController> controller,
                                 ElegantSheetScrollLink* scroll, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_searchText(std::make_unique<TextController>())
{
    setObjectName(u"addMembersSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(new StyledTextLabel(u"Add members"_s, TextStyles::sheetHeading), 1);
    auto* cancel =
        new TextActionButton(u"Cancel"_s, TextStyles::labelEmphasis, {}, [this] { close({}); });
    cancel->setObjectName(u"addMembersCancel"_s);
    cancel->setAccessibleName(u"Cancel"_s);
    header->addWidget(cancel);
    column->addLayout(header);
    auto* search = new PageSearchField(m_searchText.get(), u"Search people\u2026"_s);
    search->setObjectName(u"addMembersSearch"_s);
    search->setAccessibleName(u"Search people"_s);
    ContactPickerController* picker = m_controller.get();
    search->setOnClear([picker] { picker->clearSearch(); });
    connect(m_searchText.get(), &TextController::textChanged, picker,
            &ContactPickerController::setSearchText);
    column->addWidget(search);

    auto* areaHost = new QWidget;
    m_area = new QStackedLayout(areaHost);
    auto* spinnerBox = new QWidget;
    auto* spinnerColumn = new QVBoxLayout(spinnerBox);
    m_spinner = new IndeterminateSpinner(24, 2.5);
    spinnerColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_area->addWidget(spinnerBox);
    auto* messageBox = new QWidget;
    auto* messageColumn = new QVBoxLayout(messageBox);
    m_message = new StyledTextLabel(QString(), TextStyles::bodyMedium,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_message->setObjectName(u"addMembersMessage"_s);
    m_message->setAlignment(Qt::AlignHCenter);
    messageColumn->addWidget(m_message, 0, Qt::AlignCenter);
    m_area->addWidget(messageBox);
    auto* list = new MembersPickList;
    list->onToggle = [this](int row) { toggleRow(row); };
    m_list = list;
    m_list->setObjectName(u"addMembersList"_s);
    m_list->setAccessibleName(u"People"_s);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->viewport()->setAutoFillBackground(false);
    m_model = new ContactPickModel(picker, this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ContactPickDelegate(m_list));
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { toggleRow(index.row()); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, picker, [this](int value) {
        m_controller->onScrolled(value, m_list->verticalScrollBar()->maximum());
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, picker, [this](int, int max) {
        m_controller->onScrolled(m_list->verticalScrollBar()->value(), max);
    });
    if (scroll) {
        scroll->attach(m_list);
    }
    m_area->addWidget(m_list);
    column->addWidget(areaHost, 1);

    m_add = new PrimaryButton(u"Add"_s);
    m_add->setObjectName(u"addMembersAdd"_s);
    m_add->setWidth(PrimaryButton::kFill);
    column->addWidget(m_add);

    connect(picker, &ContactPickerController::changed, this, &AddMembersSheet::refresh);
    refresh();
    AsyncErrors::detach(picker->loadFirstPage());
}

AddMembersSheet::~AddMembersSheet() = default;

void AddMembersSheet::toggleRow(int row)
{
    if (row < 0 || row >= m_controller->contacts().size()) {
        return;
    }
    m_controller->toggle(m_controller->contacts().at(row).id());
}

void AddMembersSheet::refresh()
{
    m_model->sync();
    if (m_controller->isLoadingFirst()) {
        m_area->setCurrentIndex(0);
    } else if (!m_controller->error().isEmpty()) {
        m_message->setText(m_controller->error());
        m_area->setCurrentIndex(1);
    } else if (m_controller->contacts().isEmpty()) {
        m_message->setText(m_controller->appliedQuery().isEmpty() ? u"No contacts"_s
                                                                  : u"No matching people"_s);
        m_area->setCurrentIndex(1);
    } else {
        m_area->setCurrentIndex(2);
    }
    const qsizetype count = m_controller->selection().size();
    if (count == 0) {
        m_add->setText(u"Add"_s);
        m_add->setOnPressed({});
    } else {
        m_add->setText(u"Add ("_s + QString::number(count) + u")"_s);
        m_add->setOnPressed([this] { close(m_controller->selection()); });
    }
}

void AddMembersSheet::close(const QStringList& ids)
{
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QVariant(ids));
    }
}

QCoro::Task<std::optional<QStringList>>
AddMembersSheet::ask(QWidget* context, std::unique_ptr<ContactPickerController> controller)
{
    auto held = std::make_shared<std::unique_ptr<ContactPickerController>>(std::move(controller));
    auto showing = showElegantDraggableSheetValue(
        context,
        [held](QWidget*, ElegantSheetScrollLink* scroll) -> QWidget* {
            return new AddMembersSheet(std::move(*held), scroll);
        },
        ElegantDraggableSheetOptions{.initialSize = 0.85, .maxSize = 0.95, .minSize = 0.5});
    const std::optional<QVariant> value = co_await std::move(showing);
    if (!value) {
        co_return std::nullopt;
    }
    co_return value->toStringList();
}
