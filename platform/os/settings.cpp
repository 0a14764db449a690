/*
 * Wraps QSettings with checks on the stored type, so that callers can tell a value of the wrong
 * type from a usable one. Both writers go through Store, which flushes and checks for failure
 * before it returns.
 */
#include "platform/os/settings.h"

#include <limits>

#include "platform/classlib/exceptions.h"

namespace os {

TSettings::TSettings(const QString& application)
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brakka"),
                application) {}

std::optional<QString> TSettings::ReadString(const QString& name) const {
    const QVariant value = settings_.value(name);
    // A missing value must differ from one of the wrong type: TRecentFiles::Read ends its list on
    // the first and gives up on the second.
    if (!value.isValid()) return QString();
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<std::int32_t> TSettings::ReadInteger(const QString& name) const {
    const QVariant value = settings_.value(name);
    bool ok = false;
    qlonglong number = 0;
    switch (value.typeId()) {
        case QMetaType::QString:  // how a text store hands back every number
            number = value.toString().toLongLong(&ok, 10);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            number = value.toLongLong(&ok);
            break;
        default:
            return std::nullopt;
    }
    // Parsing in 64 bits lets the range be checked before narrowing: "2147483648" parses but is
    // one too large, and "12x" already fails with ok false.
    if (!ok || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(number);
}

void TSettings::WriteString(const QString& name, const QString& value) {
    Store(name, value);
}

void TSettings::WriteInteger(const QString& name, std::int32_t value) {
    Store(name, int(value));
}

void TSettings::Store(const QString& name, const QVariant& value) {
    settings_.setValue(name, value);
    // setValue may only change the copy in memory; without sync the status below could not show a
    // failed write.
    settings_.sync();
    if (settings_.status() != QSettings::NoError)
        throw classlib::Exception("Failed to set data for '" + name.toStdString() + "'");
}

}  // namespace os
