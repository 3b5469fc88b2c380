#pragma once

#include "engine/render/texture.h"

class Bitmap;
class SpriteSheet;

/// One frame of a sprite sheet.
class Sprite : public Texture {
 public:
  static constexpr float PixelsPerUnit = 32.f;

  /// Where the frame lies in its atlas page.
  struct Packed {
    const GpuTexture* page = nullptr;
    Rect uv;
    /// The part that is not transparent, with room for an outline: in units about the pivot, and in the page.
    Rect visible, visibleUv;
    /// A wide frame's visible part in columns, each only as high as its own pixels and their outlines need, where that
    /// leaves out much of it: the transparent sky above a range of hills costs as much to draw as the hills.
    struct Column {
      Rect area, uv;
    };
    std::vector<Column> columns;
    /// Whether a pixel that shows is magenta, cyan or green, which the sprite shader recolours.
    bool keyColors = true;
  };

  Ref<SpriteSheet> sheet() const { return _sheet; }
  const std::string& stripName() const { return _stripName; }
  /// All the frames of the strip that this is frame `index()` of.
  std::span<const Ref<Sprite>> strip() const;
  int index() const { return _index; }

  Vector2 pixelSize() const { return {_width, _height}; }
  /// In pixels from the bottom left.
  Vector2 pivot() const;
  /// The pixels at the left, bottom, right and top that slicing does not stretch.
  Vector4 border() const;
  /// In units about the pivot.
  const Rect& bounds() const { return shown()._bounds; }

  /// Decodes the sheet on first use, which needs an open window.
  const Packed& packed() const {
    const Sprite& frame = shown();
    if (!frame._packed.page) frame.PackSheet();
    return frame._packed;
  }

 private:
  friend class SpriteSheet;

  /// Itself, or its counterpart in the sheet that its own is redirected to.
  const Sprite& shown() const {
    if (_shownFor != _redirections) FindShown();
    return *_shown;
  }
  void FindShown() const;
  std::unique_ptr<GpuTexture> CreateGpuTexture() const override;
  void PackSheet() const;
  void Pack(const Bitmap& picture);
  Bitmap CutFrom(const Bitmap& picture) const;

  Ref<SpriteSheet> _sheet;
  std::string _stripName;
  int _index = 0;
  int _row = 0;
  Rect _bounds;
  Packed _packed;

  static inline int _redirections = 0;  // counts the calls of RedirectFolders
  mutable int _shownFor = 0;
  mutable const Sprite* _shown = this;  // loaded sheets are never freed
};

/// A PNG file cut into equal cells: a row of frames for each named strip, from the top down.
/// "Sheet" stands for its first frame, "Sheet#walk" for a strip's first, and "Sheet#walk.3" for one frame.
class SpriteSheet : public Asset {
  REFLECTED

 public:
  using FolderMap = OrderedMap<std::string, std::string>;

  /// From now on a sheet in one of the folders is drawn from the sheet of the same name in the folder that it maps to,
  /// where there is one. This changes the look of a whole world without touching any template or clip.
  static void RedirectFolders(FolderMap folders);

  /// Empty when there is no such strip.
  std::span<const Ref<Sprite>> Strip(std::string_view name) const;
  const std::vector<Ref<Sprite>>& frames() const { return _frames; }

  void OnLoaded() override;
  Ref<Asset> FindPart(std::string_view part) override;

  Vector2 cell{0.f};  ///< In pixels; left out, the whole picture.
  Vector2 pivot{0.f};
  Vector4 border{0.f};
  OrderedMap<std::string, int> strips;
  bool repeat = false;  ///< Tiles and filters smoothly when a material uses a frame as a texture.

 private:
  friend class Sprite;

  Ref<SpriteSheet> Redirected();
  void AddFrame(const std::string& stripName, int row, int index);
  /// A damaged file is a fault and shows as magenta.
  Bitmap Decode() const;

  std::string _file;
  Vector2 _pictureSize{0.f};
  std::vector<Ref<Sprite>> _frames;
};
