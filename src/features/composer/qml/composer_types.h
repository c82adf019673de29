/*
 * Registers C++ types with QML from outside their own headers. Each struct is an empty carrier
 * whose macros name the wrapped class, the name QML knows it by and the message QML reports when a
 * document tries to create one. QML code can therefore name these types and use instances handed
 * to it from C++, but cannot make its own.
 */
#pragma once

// The composer's logic types as QML sees them (they live in src/features/composer).

#include "features/composer/attach_chat_picker.h"
#include "features/composer/attach_panel.h"
#include "features/composer/camera_capture.h"
#include "features/composer/composer_state.h"
#include "features/composer/prepare_uploads.h"
#include "features/composer/quality_sheet.h"
#include "features/composer/send_files.h"
#include "features/composer/voice_preview.h"

#include <QtQml/qqml.h>

namespace quorel {

struct QualitySheetStateForeign
{
  // The QML registration macros need a meta-object to attach to, and Q_GADGET supplies it without
  // making the struct a QObject.
  Q_GADGET
  QML_FOREIGN(quorel::QualitySheetState)
  QML_NAMED_ELEMENT(QualitySheetState)
  QML_UNCREATABLE("made by the preparation of uploads")
};

struct CompressionProgressForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::CompressionProgress)
  QML_NAMED_ELEMENT(CompressionProgress)
  QML_UNCREATABLE("made by the preparation of uploads")
};

struct AttachChatPickerForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::AttachChatPicker)
  QML_NAMED_ELEMENT(AttachChatPicker)
  QML_UNCREATABLE("made by pickAttachChat")
};

struct AttachPanelStateForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::AttachPanelState)
  QML_NAMED_ELEMENT(AttachPanelState)
  QML_UNCREATABLE("made by showAttachPanel")
};

struct CameraCaptureForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::CameraCapture)
  QML_NAMED_ELEMENT(CameraCapture)
  QML_UNCREATABLE("made by openCamera")
};

struct SendFilesStateForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::SendFilesState)
  QML_NAMED_ELEMENT(SendFilesState)
  QML_UNCREATABLE("made by askFilesCaption")
};

// QML creates the derived ComposerModel, which registers itself; the base is registered so that
// properties typed as ComposerState, like the one on ComposerKeys, resolve.
struct ComposerStateForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::ComposerState)
  QML_NAMED_ELEMENT(ComposerState)
  QML_UNCREATABLE("made as a ComposerModel")
};

struct VoicePreviewForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::VoicePreview)
  QML_NAMED_ELEMENT(VoicePreview)
  QML_UNCREATABLE("made by the composer")
};

} // namespace quorel
