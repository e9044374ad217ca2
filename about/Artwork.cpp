/*
 * Builds the program's icons from SVG resources; svgIcon hands each new SvgIconEngine to a QIcon,
 * which owns and deletes it.
 */
#include "about/Artwork.h"

#include "about/SvgIconEngine.h"

namespace tavorine {

namespace {

QIcon svgIcon(const char* name)
{
    return QIcon(new SvgIconEngine(QStringLiteral(":/tavorine/icons/") + QLatin1String(name)));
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
