#pragma once

// How the page picker after a connection ended: not shown (nothing to pick), skipped (dismissed
// or "Skip for now"), or pages attached.
enum class OAuthAssetPickerOutcome { notShown, skipped, attached };

struct OAuthAssetPickerResult {
    OAuthAssetPickerOutcome outcome = OAuthAssetPickerOutcome::notShown;
    int attachedCount = 0;
    int attachedWithoutTokenCount = 0;
};
