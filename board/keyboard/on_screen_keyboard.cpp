#include "board/keyboard/on_screen_keyboard.h"

#include "board/console/key_code_input.h"
#include "board/keyboard/key_painter.h"
#include "platform/protocol.h"
#include "platform/protocols/on_screen_keyboard.h"
#include "platform/protocols/pointer_device.h"

#include <algorithm>

namespace board {
namespace {

constexpr int32_t SCREEN_MARGIN = 8;
constexpr int32_t TITLE_ROOM = 44; // for the band that the keyboard's user puts above it
constexpr int32_t FIELD_ROOM = 24; // between the place that was clicked and that band

struct Position {
    int32_t left = 0;
    int32_t top = 0;
};

size_t PixelCount(int32_t width, int32_t height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

class Keyboard {
public:
    EFI_STATUS Start();
    void Stop();
    EFI_STATUS Show();
    void Hide();
    void SetLayout(uint32_t layout);
    void SetOutput(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) { m_output = output; }
    void MoveTo(Position position);
    void FollowPointer(POINTER_DEVICE_PROTOCOL* pointer);
    void Render(uint32_t* pixels) const;

    Position GetPosition() const { return m_position; }
    const KeyLayout& GetLayout() const { return m_layout; }
    bool IsStarted() const { return m_started; }

private:
    void ChoosePosition();
    void PaintKey(std::span<uint32_t> pixels, int32_t stride, const Key& key) const;
    void Draw(PoolArray<uint32_t>& pixels, const KeyRect& area) const;
    void DrawAll() const;
    void DrawKey(const Key* key) const;
    void TrackKey(const Key* key, bool buttonDown);
    void Strike(const Key& key);

    KeyPainter m_painter;
    KeyLayout m_layout;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* m_output = nullptr;
    Position m_position;
    const Key* m_hovered = nullptr;
    const Key* m_pressed = nullptr;
    uint32_t m_layoutId = SOFT_KEYBOARD_LAYOUT_NONE;
    uint64_t m_typedKeysSeen = 0;
    bool m_started = false;
    bool m_placedByUser = false;
    bool m_buttonDown = false;
    bool m_shift = false;
    bool m_capsLock = false;
};

Keyboard gKeyboard;
ON_SCREEN_KEYBOARD_PROTOCOL gProtocol{};

EFI_STATUS Keyboard::Start() {
    const EFI_STATUS status = m_painter.LoadLabels();
    m_started = !EFI_ERROR(status);
    m_layout = MakeFullLayout();
    m_layoutId = SOFT_KEYBOARD_LAYOUT_NONE;
    return status;
}

void Keyboard::Stop() {
    Hide();
    *this = {};
}

EFI_STATUS Keyboard::Show() {
    if (!m_started || !m_output) {
        return EFI_NOT_READY;
    }
    gProtocol.Shown = true;
    m_typedKeysSeen = CountTypedKeys();
    ChoosePosition();
    DrawAll();
    return EFI_SUCCESS;
}

void Keyboard::Hide() {
    if (gProtocol.Shown && m_output) {
        m_output->Blt(m_output, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
    }
    gProtocol.Shown = false;
    m_hovered = nullptr;
    m_pressed = nullptr;
    m_shift = false;
}

void Keyboard::SetLayout(uint32_t layout) {
    const bool numeric = layout == SOFT_KEYBOARD_LAYOUT_NUMERIC;
    const bool changed = numeric != (m_layoutId == SOFT_KEYBOARD_LAYOUT_NUMERIC);
    m_layoutId = layout;
    m_typedKeysSeen = CountTypedKeys();
    if (changed) {
        m_hovered = nullptr;
        m_pressed = nullptr;
        m_layout = numeric ? MakeNumericLayout() : MakeFullLayout();
        if (gProtocol.Shown) {
            Show();
        }
    }
}

void Keyboard::MoveTo(Position position) {
    m_position = position;
    m_placedByUser = true;
}

// At the bottom of the screen, or at the top if the pointer, and so the field that was clicked, would be covered there.
void Keyboard::ChoosePosition() {
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& screen = *m_output->Mode->Info;
    const int32_t spareWidth = static_cast<int32_t>(screen.HorizontalResolution) - m_layout.width;
    const int32_t lowestTop = static_cast<int32_t>(screen.VerticalResolution) - m_layout.height - SCREEN_MARGIN;
    if (m_placedByUser) {
        m_position.left = std::min(m_position.left, std::max(spareWidth, 0));
        return;
    }

    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    auto* pointer = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
    const bool coversField = m_layoutId != SOFT_KEYBOARD_LAYOUT_NONE && pointer &&
                             !EFI_ERROR(pointer->GetPosition(pointer, &x, &y, &z)) &&
                             y > lowestTop - TITLE_ROOM - FIELD_ROOM;
    m_position = {std::max(spareWidth / 2, 0), coversField ? TITLE_ROOM : std::max(lowestTop, 0)};
}

void Keyboard::PaintKey(std::span<uint32_t> pixels, int32_t stride, const Key& key) const {
    const bool latched = (key.plain == SYMBOL_SHIFT && m_shift) || (key.plain == SYMBOL_CAPS_LOCK && m_capsLock);
    KeyLook look = &key == m_hovered ? KeyLook::Hovered : KeyLook::Normal;
    if (latched || &key == m_pressed) {
        look = KeyLook::Pressed;
    }
    m_painter.Paint(pixels, stride, key, key.Label(m_shift, m_capsLock), look);
}

void Keyboard::Render(uint32_t* pixels) const {
    const std::span<uint32_t> picture(pixels, PixelCount(m_layout.width, m_layout.height));
    std::fill(picture.begin(), picture.end(), KeyPainter::BACKGROUND);
    for (const Key& key : m_layout.keys) {
        const int32_t topLeft = key.area.y * m_layout.width + key.area.x;
        PaintKey(picture.subspan(static_cast<size_t>(topLeft)), m_layout.width, key);
    }
}

void Keyboard::Draw(PoolArray<uint32_t>& pixels, const KeyRect& area) const {
    const int32_t left = m_position.left + area.x;
    const int32_t top = m_position.top + area.y;
    m_output->Blt(m_output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.data()), EfiBltBufferToVideo, 0, 0,
                  static_cast<size_t>(left), static_cast<size_t>(top), static_cast<size_t>(area.width),
                  static_cast<size_t>(area.height), 0);
}

void Keyboard::DrawAll() const {
    PoolArray<uint32_t> pixels;
    if (pixels.Resize(PixelCount(m_layout.width, m_layout.height))) {
        Render(pixels.data());
        Draw(pixels, {0, 0, m_layout.width, m_layout.height});
    }
}

void Keyboard::DrawKey(const Key* key) const {
    PoolArray<uint32_t> pixels;
    if (key && pixels.Resize(PixelCount(key->area.width, key->area.height))) {
        PaintKey({pixels.data(), pixels.size()}, key->area.width, *key);
        Draw(pixels, key->area);
    }
}

// The keyboard has no timer. Its user hands it the pointer, or null, at every read, and so never gets drawn into at an
// awkward moment.
void Keyboard::FollowPointer(POINTER_DEVICE_PROTOCOL* pointer) {
    if (!gProtocol.Shown || !m_output) {
        return;
    }
    if (m_layoutId != SOFT_KEYBOARD_LAYOUT_NONE && CountTypedKeys() != m_typedKeysSeen) {
        Hide();
        return;
    }

    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    uint32_t code = POINTER_CODE_NONE;
    if (!pointer || EFI_ERROR(pointer->GetPosition(pointer, &x, &y, &z)) ||
        EFI_ERROR(pointer->GetButtonState(pointer, &code))) {
        TrackKey(nullptr, false);
        return;
    }
    const auto key = std::find_if(m_layout.keys.begin(), m_layout.keys.end(), [&](const Key& candidate) {
        return candidate.area.Contains(x - m_position.left, y - m_position.top);
    });
    TrackKey(key == m_layout.keys.end() ? nullptr : &*key, code == POINTER_CODE_LEFT);
}

// A key is struck when the button is pressed and released on it.
void Keyboard::TrackKey(const Key* key, bool buttonDown) {
    const Key* const wasHovered = std::exchange(m_hovered, key);
    const Key* const wasPressed = m_pressed;
    if (buttonDown && !m_buttonDown) {
        m_pressed = key;
    } else if (!buttonDown || key != m_pressed) {
        m_pressed = nullptr;
    }
    m_buttonDown = buttonDown;

    if (wasHovered != key) {
        DrawKey(wasHovered);
    }
    if (wasHovered != key || wasPressed != m_pressed) {
        DrawKey(key);
    }
    if (!buttonDown && key && key == wasPressed) {
        Strike(*key);
    }
}

void Keyboard::Strike(const Key& key) {
    const bool shifted = m_shift;
    switch (key.plain) {
    case SYMBOL_PUT_AWAY:
        Hide();
        return;
    case SYMBOL_SHIFT:
        m_shift = !m_shift;
        break;
    case SYMBOL_CAPS_LOCK:
        m_capsLock = !m_capsLock;
        break;
    default:
        InjectKey(KeystrokeOf(key.Label(m_shift, m_capsLock)));
        m_shift = false;
    }
    if (m_shift != shifted || key.plain == SYMBOL_CAPS_LOCK) {
        DrawAll();
    }
}

using Protocol = ON_SCREEN_KEYBOARD_PROTOCOL;

EFI_STATUS EFIAPI Start(Protocol*) {
    return gKeyboard.Start();
}

EFI_STATUS EFIAPI Stop(Protocol*) {
    gKeyboard.Stop();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Show(Protocol*) {
    return gKeyboard.Show();
}

EFI_STATUS EFIAPI Hide(Protocol*) {
    gKeyboard.Hide();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetLayout(Protocol*, uint32_t layout) {
    gKeyboard.SetLayout(layout);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSize(Protocol*, uint32_t* width, uint32_t* height) {
    if (!width || !height) {
        return EFI_INVALID_PARAMETER;
    }
    *width = static_cast<uint32_t>(gKeyboard.GetLayout().width);
    *height = static_cast<uint32_t>(gKeyboard.GetLayout().height);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPosition(Protocol*, uint32_t coordinates, uint32_t top, uint32_t left) {
    if (coordinates != SOFT_KEYBOARD_SCREEN_PIXELS || top > INT16_MAX || left > INT16_MAX) {
        return EFI_INVALID_PARAMETER;
    }
    gKeyboard.MoveTo({static_cast<int32_t>(left), static_cast<int32_t>(top)});
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(Protocol*, uint32_t coordinates, uint32_t* top, uint32_t* left) {
    if (coordinates != SOFT_KEYBOARD_SCREEN_PIXELS || !top || !left) {
        return EFI_INVALID_PARAMETER;
    }
    *top = static_cast<uint32_t>(gKeyboard.GetPosition().top);
    *left = static_cast<uint32_t>(gKeyboard.GetPosition().left);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPointer(Protocol*, POINTER_DEVICE_PROTOCOL* pointer) {
    gKeyboard.FollowPointer(pointer);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetGraphicsOutputs(Protocol*, EFI_GRAPHICS_OUTPUT_PROTOCOL** outputs, size_t count) {
    gKeyboard.SetOutput(outputs && count > 0 ? outputs[0] : nullptr);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Render(Protocol*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels) {
    if (!pixels || !*pixels) {
        return EFI_INVALID_PARAMETER;
    }
    if (!gKeyboard.IsStarted()) {
        return EFI_NOT_READY;
    }
    gKeyboard.Render(reinterpret_cast<uint32_t*>(*pixels));
    return EFI_SUCCESS;
}

} // namespace

EFI_STATUS InstallOnScreenKeyboard() {
    gProtocol = {.Start = Start,
                 .Show = Show,
                 .Hide = Hide,
                 .SetLayout = SetLayout,
                 .GetSize = GetSize,
                 .SetPosition = SetPosition,
                 .GetPosition = GetPosition,
                 .SetPointer = SetPointer,
                 .Stop = Stop,
                 .SetGraphicsOutputs = SetGraphicsOutputs,
                 .Render = Render};
    return InstallProtocolOnNewHandle(&gProtocol);
}

} // namespace board
