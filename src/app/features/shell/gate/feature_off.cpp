#include "features/shell/gate/feature_off.h"

#include "features/shell/gate/unauthorized.h"

FeatureOff::FeatureOff(Feature feature, QWidget* parent)
    : MessageScreen(Unauthorized::icon, titleFor(feature),
                    QStringLiteral("Este módulo no viene incluido en tu negocio. Si lo "
                                   "necesitas, escríbenos y lo activamos."),
                    {}, parent) {
    setObjectName(QStringLiteral("featureOff"));
}

QString FeatureOff::titleFor(Feature feature) {
    return feature.label() + QStringLiteral(" no está habilitado");
}
