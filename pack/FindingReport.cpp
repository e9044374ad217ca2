#include "pack/FindingReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "package/ShowPaths.h"

namespace tavorine {

namespace {

const char* severityName(Finding::Severity severity)
{
    return severity == Finding::Severity::Error ? "error" : "warning";
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::string findingLines(const std::string& folder, const std::vector<Finding>& findings)
{
    std::string text;
    for (const Finding& finding : findings) {
        const std::string where = finding.file.empty() ? folder : showFolder(folder, finding.file);
        text += where + ": " + severityName(finding.severity) + ": " + finding.message + "\n";
    }
    return text;
}

std::string findingJson(const std::string& folder, const std::vector<Finding>& findings)
{
    QJsonArray list;
    for (const Finding& finding : findings) {
        list.append(QJsonObject{
            {QStringLiteral("severity"), QLatin1String(severityName(finding.severity))},
            {QStringLiteral("kind"), qt(finding.kind)},
            {QStringLiteral("file"), qt(finding.file)},
            {QStringLiteral("message"), qt(finding.message)},
        });
    }
    const auto errors = std::count_if(findings.begin(), findings.end(),
                                      [](const Finding& f) { return f.severity == Finding::Severity::Error; });
    const QJsonObject report{
        {QStringLiteral("folder"), qt(folder)},
        {QStringLiteral("errors"), qint64(errors)},
        {QStringLiteral("warnings"), qint64(findings.size()) - qint64(errors)},
        {QStringLiteral("findings"), list},
    };
    return QJsonDocument(report).toJson(QJsonDocument::Indented).toStdString();
}

bool hasError(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Finding::Severity::Error; });
}

}  // namespace tavorine
