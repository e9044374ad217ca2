#include "forms/Artwork.h"

namespace tavorine {

namespace {

QIcon svgIcon(const char* name)
{
    // Qt's SVG icon engine draws them afresh at every size asked for.
    return QIcon(QStringLiteral(":/tavorine/icons/") + QLatin1String(name));
}

}  // namespace

QIcon programIcon()
{
    return svgIcon("tavorine.svg");
}

QIcon questionBalloonIcon()
{
    return svgIcon("balloon-question.svg");
}

QIcon infoBalloonIcon()
{
    return svgIcon("balloon-info.svg");
}

}  // namespace tavorine
