/**
 * Travelling spell skins that follow their direction of travel on the screen: "upright" ones
 * are only scaled across by the share of the travel that goes across (mirrored when it points
 * left); "turn" ones are turned so that their width follows the travel and scaled by how much
 * of it shows on the screen, easing back to upright while that is below 0.15.
 */

const FLIGHT_TURN = ['druid-thorn-shot', 'druid-snaring-roots', 'druid-entangling-earth', 'druid-strangling-vines', 'druid-thorn-volley', 'druid-quagmire', 'druid-spore-cloud', 'druid-vine-lash', 'druid-upheaval', 'druid-briarstorm', 'druid-worldroot'];
const IMPACT_TURN = ['druid-thorn-shot', 'druid-snaring-roots', 'druid-entangling-earth', 'druid-thornstorm', 'druid-thorn-volley', 'druid-quagmire', 'druid-spore-cloud', 'druid-vine-lash', 'druid-upheaval', 'druid-briarstorm', 'druid-worldroot'];
const IMPACT_UPRIGHT = ['druid-stampede', 'dr-lash-yank', 'dr-briar-touch'];

/** @type {Map<string, Map<string, { turn: boolean, least: number }>>} by part, then by art name */
export const TURNING_SKINS = new Map([
  ['flight', new Map([...FLIGHT_TURN.map((name) => [name, { turn: true, least: 0.38 }]), ['druid-stampede', { turn: false, least: 0.38 }]])],
  ['impact', new Map([...IMPACT_TURN.map((name) => [name, { turn: true, least: 0.55 }]), ...IMPACT_UPRIGHT.map((name) => [name, { turn: false, least: 0.55 }])])],
]);

const EASE_BELOW = 0.15;

/**
 * How a billboard's skin follows its travel, into `out` (angle in radians counter-clockwise
 * on the screen, the scale across, whether mirrored); false when it is drawn as it is.
 * @param {import('./billboard.js').Billboard} b
 * @param {ArrayLike<number>} right the screen's right in the world
 * @param {ArrayLike<number>} up the screen's up in the world
 * @param {{ angle: number, scale: number, mirrored: boolean }} out
 */
export function skinTurn(b, right, up, out) {
  const skin = b.skin;
  const travel = b.travel;
  if (!skin || !travel) return false;
  const rule = TURNING_SKINS.get(skin.part)?.get(skin.key);
  const length = Math.hypot(travel.x, travel.y, travel.z);
  if (!rule || !(length > 0)) return false;
  const across = (travel.x * right[0] + travel.y * right[1] + travel.z * right[2]) / length;
  const upward = (travel.x * up[0] + travel.y * up[1] + travel.z * up[2]) / length;
  if (!rule.turn) {
    out.angle = 0;
    out.scale = Math.max(rule.least, Math.min(1, Math.abs(across)));
    out.mirrored = across < 0;
    return true;
  }
  const shown = Math.hypot(across, upward);
  const angle = Math.atan2(upward, across);
  out.angle = shown < EASE_BELOW ? angle * (shown / EASE_BELOW) : angle;
  out.scale = Math.max(rule.least, Math.min(1, shown));
  out.mirrored = false;
  return true;
}
