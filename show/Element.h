#pragma once

namespace tavorine {

class Element;

// Told of every change to an element, so a stage can repaint or record it.
class ElementObserver {
public:
    enum class Property { Left, Top, Width, Height, Visible };
    virtual ~ElementObserver() = default;
    virtual void elementChanged(const Element& element, Property property) = 0;
};

// A display element on the main window (the picture or the mask), its
// geometry in twips. Values are kept as single-precision numbers and read
// back exactly as written, below a pixel too: the transitions step by 2, 4
// or 5 twips and need every step to show in the value read back.
class Element {
public:
    Element(const char* name, ElementObserver& observer) : name_(name), observer_(&observer) {}

    const char* name() const { return name_; }

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    bool visible() const { return visible_; }

    // Arithmetic happens in double precision; storing narrows to float.
    void setLeft(double value) { set(left_, value, ElementObserver::Property::Left); }
    void setTop(double value) { set(top_, value, ElementObserver::Property::Top); }
    void setWidth(double value) { set(width_, value, ElementObserver::Property::Width); }
    void setHeight(double value) { set(height_, value, ElementObserver::Property::Height); }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool visible);

private:
    void set(float& field, double value, ElementObserver::Property property);

    const char* name_;
    ElementObserver* observer_;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
    bool visible_ = false;
};

}  // namespace tavorine
