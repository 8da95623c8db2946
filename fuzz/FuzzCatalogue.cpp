// The option catalogue over a profile's documents. The input is "user.cfg\0autoexec.cfg\0input.cfg":
// every control is read from the documents, then written back twice. Writing is a function of the
// state alone, so the second write must leave the documents of the first exactly as they are.
#include "FuzzInput.h"

#include "core/Error.h"
#include "core/catalogue/AllParams.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::SplitParts(fuzz::AsText(data, size), 3);
    ConfigDocument user;
    ConfigDocument autoexec;
    ConfigDocument input;
    user.SetText(parts[0]);
    autoexec.SetText(parts[1]);
    input.SetText(parts[2]);

    CatalogueState state;
    const ReadReport report = GetAllParams(state, user, autoexec);
    (void)report.Message();
    (void)ExtendedQualityInUse(user);
    for (const ReadFailure& failure : report.failures)
        fuzz::Check(state.IsUnread(failure.control), "a failed read leaves its control unread");

    // Nothing changed since the read: the write must leave every document exactly as it is.
    {
        ConfigDocument userUnchanged = user;
        ConfigDocument autoexecUnchanged = autoexec;
        ConfigDocument inputUnchanged = input;
        SetAllParams(state, userUnchanged, autoexecUnchanged, inputUnchanged);
        fuzz::Check(userUnchanged == user && autoexecUnchanged == autoexec && inputUnchanged == input,
                    "an unchanged state writes nothing");
    }

    // Every control written, as into a profile that holds none of them.
    state.MarkAllChanged();
    try {
        SetAllParams(state, user, autoexec, input);
    } catch (const MorvaneError&) {
        return 0;
    }
    ConfigDocument userAgain = user;
    ConfigDocument autoexecAgain = autoexec;
    ConfigDocument inputAgain = input;
    try {
        SetAllParams(state, userAgain, autoexecAgain, inputAgain);
    } catch (const MorvaneError&) {
        fuzz::Fail("the second write throws where the first did not");
    }
    fuzz::Check(userAgain == user, "writing twice gives the same user.cfg");
    fuzz::Check(autoexecAgain == autoexec, "writing twice gives the same autoexec.cfg");
    fuzz::Check(inputAgain == input, "writing twice gives the same input.cfg");
    return 0;
}
