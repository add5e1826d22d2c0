export { foldClassicText } from './fold-classic-text.js';
export { ClassicPager } from './classic-pager.js';
export {
  teamColourSettings,
  setTeamColourSettings,
  onTeamColourSettings,
  onTeamRootAttributes,
  applyTeamContext,
  teamRelation,
  teamLetter,
  showsAllyBar,
  classicTeamColour,
  viewTeamColour,
  TEAM_PALETTES,
  TEAM_COLOUR_MODES,
  ALLY_BAR_CHOICES,
} from './team-colours.js';
export { FeatIcons, featIconsFor } from './feat-icons.js';
export { GameImageFrames, gameImageFrames } from './game-image-frames.js';
export { drawGodClassButton, drawDruidClassButton, drawBardClassButton } from './class-buttons.js';
export { BodyPreview, measureBody, directionAngle } from './body-preview.js';
