/*
 * Prepares a new CDDB component object for use and installs, once per run, the store through which
 * the component reads and writes the user's e-mail address under the settings' CDDB key. The order
 * is the client identity, then the parent window, then the options: they are read back from the
 * control, adjusted and written again, with DoEvents after the window and after the options. Only
 * the tag-window kinds get the file tag helper back.
 */
#include "shell/cddbsetup.h"

#include "platform/cddb/buildsettings.h"
#include "platform/cddb/cddbcontrol.h"
#include "platform/cddb/userinfo.h"
#include "platform/forms/screen.h"
#include "shell/clsregistry.h"
#include "shell/proxysettings.h"
#include "shell/settings.h"
#include "shell/uitext.h"

namespace {

// The CDDB user's e-mail address lasts between runs in the settings store.
QString userKey() { return SettingsKey + QStringLiteral("\\CDDB"); }

void installUserStore()
{
    // The static flag keeps repeated set-ups from installing the store more than once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    cddb::InstallUserInfoStore({
        [] {
            cddb::UserInfo info;
            // SettingText turns a missing value into the empty address and a number value into its
            // decimal text.
            info.EmailAddress = SettingText(clsRegistry().GetValue(userKey(), QStringLiteral("EmailAddress")));
            return info;
        },
        [](const cddb::UserInfo& info) {
            clsRegistry settings;
            settings.CreateKey(userKey());
            settings.SetValue(userKey(), QStringLiteral("EmailAddress"), info.EmailAddress);
        },
    });
}

} // namespace

cddb::FileTagHelper* SetUpCddbClient(cddb::CDDBControl& control, QWidget* owner, CddbClientKind kind)
{
    installUserStore();
    control.SetClientInfo(cddb::BuildClientId(), cddb::BuildClientTag(), QStringLiteral("1"), QString());
    control.SetParentWindow(owner, 0);
    forms::DoEvents();
    cddb::LookupOptions options = control.GetOptions();
    if (kind == CddbClientKind::WithLanguage) {
        options.UseDefaultLanguage = false;
        options.LanguageCode = QString::number(LanguageCode());
    } else {
        options.UseDefaultLanguage = true;
    }
    const ProxySettingsValues& proxy = ProxySettings();
    options.ProxyPassword = proxy.ProxyPassword;
    // A port text that is not a number becomes toInt's 0.
    options.ProxyServerPort = proxy.ProxyServerPort.toInt();
    options.ProxyUserName = proxy.ProxyUserName;
    options.ProxyServer = proxy.ProxyServer;
    control.SetOptions(options);
    forms::DoEvents();
    if (kind == CddbClientKind::WithLanguage)
        return nullptr;
    // Only a CheckUserRegistration(0) result of 0 leads to the call with 1; any other result goes
    // straight on to the helper.
    if (kind == CddbClientKind::TagsProcessor && control.CheckUserRegistration(0) == 0)
        control.CheckUserRegistration(1);
    return control.GetFileTagHelper();
}
