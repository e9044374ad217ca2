/*
 * Turns a list of findings into text for a terminal or JSON for tools, keeping their order, and
 * tells whether any is an error. Both forms take severity words from severityName, so they agree.
 * An empty list gives empty text, or a JSON report with zero counts and an empty array.
 */
#include "pack/FindingReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "package/ShowPaths.h"
#include "package/TerminalText.h"
#include "package/Utf8.h"

namespace tavorine {

namespace {

const char* severityName(Finding::Severity severity)
{
    return severity == Finding::Severity::Error ? "error" : "warning";
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

// A name as JSON text, and, when it is not UTF-8 (file names are bytes),
// its bytes as base64 beside it, for tools to find the file by.
void addName(QJsonObject& object, const QString& key, const std::string& name)
{
    // The conversion puts replacement characters for bytes that are not UTF-8, so two different
    // names can look alike here; the base64 keeps them apart.
    object.insert(key, qt(name));
    if (!isValidUtf8(name))
        object.insert(key + QStringLiteral("_base64"), QLatin1String(QByteArray::fromStdString(name).toBase64()));
}

}  // namespace

std::string findingLines(const std::string& folder, const std::vector<Finding>& findings)
{
    std::string text;
    for (const Finding& finding : findings) {
        const std::string where = finding.file.empty() ? folder : showFolder(folder, finding.file);
        // The newline is added after the escaping, so a newline within a name or message cannot
        // start a line of its own.
        text += terminalText(where + ": " + severityName(finding.severity) + ": " + finding.message) + "\n";
    }
    return text;
}

std::string findingJson(const std::string& folder, const std::vector<Finding>& findings)
{
    QJsonArray list;
    for (const Finding& finding : findings) {
        QJsonObject object{
            {QStringLiteral("severity"), QLatin1String(severityName(finding.severity))},
            {QStringLiteral("kind"), qt(finding.kind)},
            {QStringLiteral("message"), qt(finding.message)},
        };
        // For a finding about the folder itself this is an empty string; the key is still there.
        addName(object, QStringLiteral("file"), finding.file);
        list.append(object);
    }
    const auto errors = std::count_if(findings.begin(), findings.end(),
                                      [](const Finding& f) { return f.severity == Finding::Severity::Error; });
    // Severity has just two values, so whatever is not an error is a warning: 5 findings with 2
    // errors leave 3 warnings.
    QJsonObject report{
        {QStringLiteral("errors"), qint64(errors)},
        {QStringLiteral("warnings"), qint64(findings.size()) - qint64(errors)},
        {QStringLiteral("findings"), list},
    };
    addName(report, QStringLiteral("folder"), folder);
    return QJsonDocument(report).toJson(QJsonDocument::Indented).toStdString();
}

// Warnings alone, or no findings, give false.
bool hasError(const std::vector<Finding>& findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Finding::Severity::Error; });
}

}  // namespace tavorine
