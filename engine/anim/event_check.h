#pragma once
// The content check of animation events against the objects that fire them. An event calls its
// method on every component of the animator's object that has one of that name, so a clip played
// by an animator that a scene or a template places (with its controller) is checked against that
// object's components, whether a scene places the template or only code instantiates it. A clip
// that no placed animator plays (code hands the controller over at run time) is checked against
// every registered component type. Either way the argument must fit what the method takes, its
// kind and the method's own check of it (a sound name, a template: TypeBuilder::methodWith).

#include "engine/content/content_error.h"

namespace engine {

class ContentLibrary;

/// Checks the events of every clip below the content folder's animations as said above, with the
/// scenes and templates of `content` (compiled now when they were not yet). Each mistake once, at
/// the event's "method" or "arg" in its clip file; a clip played by objects of several kinds is
/// reported for the first that does not fit. Files that do not load are left to the checks that
/// read them (checkContent, checkAnimations).
ContentErrors checkAnimationEvents(ContentLibrary& content);

}  // namespace engine
