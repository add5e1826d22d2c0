/**
 * A sprite of the frame as the arena screen hands it to the renderers. Optional fields may
 * be left out or null.
 *
 * @typedef {object} Billboard
 * @property {number} x
 * @property {number} y
 * @property {number} z the feet
 * @property {number} [imagenum] the sprite image number
 * @property {string | null} [art] the look art key, for the richer art
 * @property {number} [facing] 0 to 4095 a turn
 * @property {number} [step] animation step
 * @property {boolean} [dying]
 * @property {{ key: string, part: string, steps?: number }} [skin] a spell skin's part to show, when the bank has it
 * @property {{ spell: number, field: string }} [fx] the spell's image field it shows, drawn from the spell-effect art when
 *   the bank has a role for it
 * @property {{ x: number, y: number, z: number }} [travel] the direction a travelling skin moves in
 * @property {import('./decal-painter.js').Decal | null} [decal] a frame of skin art lying flat at the billboard's height
 * @property {number} [height] world units (else the look's; 56 for aiming)
 * @property {number} [squash] times the height
 * @property {number} [glow] light levels added
 * @property {number} [bright] brightness of full-colour art, when above 0
 * @property {number} [fallbackColor] palette index of the box drawn without a look
 * @property {number} [colorTable] the colour table to draw the sprite with in place of its image's
 * @property {boolean} [dither] every other pixel
 * @property {number | null} [translucencyTable] see-through table
 * @property {number} [seeFade] 0 to 1
 * @property {number} [depthBias]
 * @property {number | null} [clipZ] the water's surface; rows below it are hidden from above
 * @property {string | null} [tint] a monster kind
 * @property {boolean} [noTarget]
 * @property {number} [id] what aiming reports
 * @property {boolean} [labelOnly] only its nameplate is drawn
 * @property {import('./label-layout.js').Nameplate | null} [nameplate]
 */

export {};
