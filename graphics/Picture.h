// TPicture: holds one graphic of any registered kind, chosen by a file's extension when loading.
#pragma once
#include <memory>
#include <string>

#include "foundation/runtime/Persistent.h"
#include "graphics/GraphicsTypes.h"

class TBitmap;
class TGraphic;

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    // Calls OnChange when set; the graphic's own changes come here.
    virtual void Changed();

    TGraphic* GetGraphic() const { return graphic_.get(); }
    int GetWidth() const;   // 0 without a graphic
    int GetHeight() const;  // 0 without a graphic
    // Makes the graphic a bitmap (an empty one in place of any other kind) and returns it.
    TBitmap* GetBitmap();
    // A new graphic of the given one's class takes its state by Assign; nil clears.
    void ReplaceGraphic(TGraphic* graphic);

    // A TPicture gives its graphic, a TGraphic itself, nil clears; others as TPersistent.
    void Assign(TPersistent* source) override;
    // A target of the graphic's class takes the graphic by Assign; others as TPersistent.
    void CopyInto(TPersistent* target) override;

    // The extension selects the class; the old graphic stays when the new one fails to load
    // (EAbort from the graphic) and when no format claims the extension (EInvalidGraphic).
    void LoadFromFile(const std::string& name);

    TNotifyEvent OnChange;

private:
    void Install(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> graphic_;
};
