/*
 * Each setter ends here: the value is stored first, then the observer told, even when nothing has
 * changed.
 */
#include "show/Element.h"

namespace tavorine {

void Element::set(float& field, double value, ElementObserver::Property property)
{
    field = static_cast<float>(value);
    observer_->elementChanged(*this, property);
}

void Element::setVisible(bool visible)
{
    visible_ = visible;
    observer_->elementChanged(*this, ElementObserver::Property::Visible);
}

}  // namespace tavorine
