/*
 * Marks a widget with a dynamic property, which an accessibility factory looks for when Qt needs
 * an interface for that widget.
 */
#include "forms/Unspoken.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace tavorine {

namespace {

constexpr const char* kUnspoken = "tavorineUnspoken";

class UnspokenWidget : public QAccessibleWidget {
public:
    explicit UnspokenWidget(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* unspokenWidgets(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && object->property(kUnspoken).toBool())
        return new UnspokenWidget(static_cast<QWidget*>(object));
    // Null leaves the object to Qt's other factories, so unmarked widgets keep their usual
    // interface.
    return nullptr;
}

}  // namespace

void hideFromAssistiveTechnology(QWidget& widget)
{
    QAccessible::installFactory(unspokenWidgets);
    // Qt caches an object's interface once made, so the mark must be set before the widget is
    // first queried.
    widget.setProperty(kUnspoken, true);
}

}  // namespace tavorine
